/*
 * Checks the data path lookups driven by environment variables. KU_DATA_PATHS is a colon-separated
 * list searched in order. findData gives the first folder holding the file, or an empty string.
 * dataPaths appends an optional subfolder to each entry, and userWritableDataPath creates folders
 * only when given one. sdkPrefix drops a trailing slash. Each test sets its variables with
 * ScopedEnv over its own temporary folders.
 */
#include "platform/Path.h"
#include "support/TempDir.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

class PathTest : public ::testing::Test {
protected:
  rztest::TempDir first, second, user;
};

// a.txt exists in both folders and comes from the first listed one. b.txt exists only in the
// second.
TEST_F(PathTest, FirstDataFolderThatHoldsTheFileWins) {
  first.write("dialog/a.txt", "1");
  second.write("dialog/a.txt", "2");
  second.write("dialog/b.txt", "2");
  rztest::ScopedEnv env("KU_DATA_PATHS", first.path() + ":" + second.path());
  EXPECT_EQ(ku::path::findData("dialog", "a.txt"), first.path() + "/dialog/a.txt");
  EXPECT_EQ(ku::path::findData("dialog", "b.txt"), second.path() + "/dialog/b.txt");
}

// A name ending in a slash finds a folder, and the slash is kept in the result.
TEST_F(PathTest, NoMatchGivesEmptyAndTrailingSlashIsKept) {
  second.write("dialog/concept/x.top", "");
  rztest::ScopedEnv env("KU_DATA_PATHS", first.path() + ":" + second.path());
  EXPECT_EQ(ku::path::findData("dialog", "missing.ini"), "");
  EXPECT_EQ(ku::path::findData("dialog", "concept/"), second.path() + "/dialog/concept/");
}

TEST_F(PathTest, DataPathsInOrderWithPrefix) {
  rztest::ScopedEnv env("KU_DATA_PATHS", first.path() + ":" + second.path());
  EXPECT_EQ(ku::path::dataPaths(), (std::vector<std::string>{first.path(), second.path()}));
  EXPECT_EQ(ku::path::dataPaths("dialog"),
            (std::vector<std::string>{first.path() + "/dialog", second.path() + "/dialog"}));
}

// Empty arguments give the root without creating it. A folder and file name give the full path and
// create the folder, but not the file.
TEST_F(PathTest, UserWritablePathIsCreatedOnlyForAnApplication) {
  rztest::ScopedEnv env("KU_USER_DATA_PATH", user.path() + "/home");
  EXPECT_EQ(ku::path::userWritableDataPath("", ""), user.path() + "/home");
  EXPECT_FALSE(QDir(QString::fromStdString(user.path() + "/home")).exists());
  EXPECT_EQ(ku::path::userWritableDataPath("databases", "user.sqlite"), user.path() + "/home/databases/user.sqlite");
  EXPECT_TRUE(QDir(QString::fromStdString(user.path() + "/home/databases")).exists());
}

TEST_F(PathTest, SdkPrefixFromEnvironmentWithoutTrailingSlash) {
  rztest::ScopedEnv env("KU_SDK_PREFIX", "/opt/sdk/");
  EXPECT_EQ(ku::path::sdkPrefix(), "/opt/sdk");
}

}  // namespace
