/*
 * Checks that the long-term memory creates its "databases" folder under the path named by
 * KU_USER_DATA_PATH, stores variables per user and concepts per language, and copes with a damaged
 * database, a blocked folder and concurrent access. The fixture's fields are built in declaration
 * order: the temporary folder first, then the environment variable pointing at it, then a log
 * capture. So each memory made in a test body sees the fresh folder and has all of its log records
 * kept. Tests that open a second memory call recapture, so their assertions see only that memory's
 * records.
 */
#include "data/LongTermMemory.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <thread>

namespace {

using RZ::Dialog::LongTermMemory;

// A long-term memory whose "databases" folder lies in a fresh temporary folder.
class LongTermMemoryTest : public ::testing::Test {
protected:
  std::string databases() const { return dir.file("databases"); }
  // Lists only files, not folders, sorted by name, so the comparison does not depend on the order
  // the file system returns.
  QStringList filesOf(const std::string& folder) const {
    return QDir(QString::fromStdString(folder)).entryList(QDir::Files, QDir::Name);
  }
  // Drops the records so far (the old capture must go before the new one takes the sink).
  void recapture() {
    capture.reset();
    capture.reset(new rztest::LogCapture());
  }
  std::vector<std::string> infoTexts() const { return capture->texts(ku::log::Level::Info); }

  rztest::TempDir dir;
  // Must follow dir, because it reads dir.path() while the fixture is being built.
  rztest::ScopedEnv env{"KU_USER_DATA_PATH", dir.path()};
  std::unique_ptr<rztest::LogCapture> capture{new rztest::LogCapture()};
};

// A fresh memory is expected to create three database files and the two user tables, hold no
// users, give user 1 no variables, and log nothing.
TEST_F(LongTermMemoryTest, EmptyFolderGetsThreeFilesBothTablesAndNoTestRow) {
  LongTermMemory memory;
  EXPECT_EQ(filesOf(databases()),
            (QStringList{"learning.sqlite", "testLearning.sqlite", "user.sqlite"}));
  EXPECT_EQ(memory.getTableNames("user"), (std::vector<std::string>{"concept", "variable"}));
  EXPECT_TRUE(memory.getUserList().isEmpty());
  EXPECT_TRUE(memory.getUserVariables(1).isEmpty());
  EXPECT_TRUE(capture->records().empty());
}

TEST_F(LongTermMemoryTest, UpsertKeepsOneRowAndValuesComeBackByteForByte) {
  LongTermMemory memory;
  memory.setData("user/a", "first", 4);
  memory.setData("user/a", "say \"hi\" it's caf\u00e9", 4);
  // An empty value still creates a variable, so user/b is listed.
  memory.setData("user/b", "", 4);
  EXPECT_EQ(memory.getData("user/a", 4), QString::fromUtf8("say \"hi\" it's caf\u00e9"));
  EXPECT_EQ(memory.getUserVariables(4), (QStringList{"user/a", "user/b"}));
  // A missing name and another user's name both read back as the empty string, just as a stored
  // empty value does.
  EXPECT_EQ(memory.getData("user/never", 4), "");
  EXPECT_EQ(memory.getData("user/a", 5), "");
  EXPECT_EQ(memory.getUserList(), (QSet<int>{4}));
  // Drops every row of user 4, which empties the user list.
  memory.removeUserData(4);
  EXPECT_TRUE(memory.getUserList().isEmpty());
}

TEST_F(LongTermMemoryTest, QuotesInNamesTouchOnlyTheirOwnRow) {
  LongTermMemory memory;
  memory.setData("user/a", "a", 2);
  memory.setData("user/b", "b", 2);
  // The quotes are stored literally: this call reads back as its own row and leaves the values of
  // user/a and user/b alone.
  memory.setData("x' OR '1'='1", "injected", 2);
  EXPECT_EQ(memory.getData("user/a", 2), "a");
  EXPECT_EQ(memory.getData("user/b", 2), "b");
  EXPECT_EQ(memory.getData("x' OR '1'='1", 2), "injected");
  memory.setConcept("c' OR '1'='1", "enu", {"x"});
  memory.setConcept("plain", "enu", {"y"});
  // Only the concept with the quoted name is removed; "plain" remains.
  memory.clearConcept("c' OR '1'='1", "enu");
  EXPECT_EQ(memory.getConcept("enu").keys(), QStringList{"plain"});
}

TEST_F(LongTermMemoryTest, ConceptItems) {
  LongTermMemory memory;
  memory.setConcept("three", "enu", {"a", "", "b"});
  // An empty item list reads back as a list holding one empty string.
  memory.setConcept("none", "enu", {});
  memory.setConcept("quoted", "enu", {"\"q\""});
  memory.setConcept("other", "frf", {"x"});
  // Setting "three" again replaces its items, so the result has "c" instead of "b" and keeps the
  // empty middle item in place.
  memory.setConcept("three", "enu", {"a", "", "c"});
  ASSERT_TRUE(capture->records().empty());
  // An item containing "|" produces exactly one error and is not stored, so "enu" keeps three
  // concepts: three, none and quoted.
  memory.setConcept("split", "enu", {"a|b"});
  EXPECT_EQ(capture->texts(ku::log::Level::Error).size(), 1u);
  const QHash<QString, QStringList> concepts = memory.getConcept("enu");
  EXPECT_EQ(concepts.size(), 3);
  EXPECT_EQ(concepts.value("three"), (QStringList{"a", "", "c"}));
  EXPECT_EQ(concepts.value("none"), QStringList{""});
  EXPECT_EQ(concepts.value("quoted"), QStringList{"\"q\""});
  // Clears the concepts of every language, not just one.
  memory.clearConcepts();
  EXPECT_TRUE(memory.getConcept("enu").isEmpty());
  EXPECT_TRUE(memory.getConcept("frf").isEmpty());
}

TEST_F(LongTermMemoryTest, GarbageUserDatabaseIsSetAsideAndRecreated) {
  // 8192 bytes that do not form a valid database file.
  const std::string garbage(8192, '\x5a');
  dir.write("databases/user.sqlite", garbage);
  dir.write("databases/user.sqlite-journal", std::string("\0journal", 8));  // not hot: SQLite leaves it
  {
    LongTermMemory memory;
    // Corruption and the successful re-creation are each reported once, at info level and in this
    // order.
    EXPECT_EQ(infoTexts(), (std::vector<std::string>{"User database corrupted", "User database re-creation succeed"}));
    memory.setData("user/a", "kept", 3);
    EXPECT_EQ(memory.getData("user/a", 3), "kept");
  }
  const QStringList files = filesOf(databases());
  // Both the database and its journal are kept under names containing ".corrupt-". The name ending
  // in a digit is taken to be the database copy, and its bytes must match the garbage exactly.
  const QStringList aside = files.filter(".corrupt-");
  ASSERT_EQ(aside.size(), 2) << files.join(" ").toStdString();
  const QString asideDatabase = aside.filter(QRegularExpression("\\d$")).value(0);
  QFile kept(QString::fromStdString(databases()) + "/" + asideDatabase);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll().toStdString(), garbage);
  recapture();
  // The re-created file opens cleanly the second time: the value survives and nothing is logged.
  LongTermMemory again;
  EXPECT_EQ(again.getData("user/a", 3), "kept");
  EXPECT_TRUE(capture->records().empty());
}

TEST_F(LongTermMemoryTest, UnwritableFolderAnswersEmptyWithoutACrash) {
  // A plain file named "databases" stops the folder from being created.
  dir.write("databases", "a file where the folder should be");
  LongTermMemory memory;
  EXPECT_TRUE(capture->contains("User database unavailable"));
  recapture();
  memory.setData("user/a", "x", 3);
  EXPECT_EQ(memory.getData("user/a", 3), "");
  EXPECT_TRUE(memory.getUserList().isEmpty());
  EXPECT_TRUE(memory.getConcept("enu").isEmpty());
  EXPECT_FALSE(memory.createTable("user", "t", "(a int)"));
  EXPECT_EQ(memory.select("user", "variable", "rowid>0", "userID"), RZValue(""));
  const std::vector<std::string> errors = capture->texts(ku::log::Level::Error);
  // One error for each of the six calls above: setData, getData, getUserList, getConcept,
  // createTable and select.
  ASSERT_EQ(errors.size(), 6u);
  for (const std::string& error : errors)
    EXPECT_EQ(error, "Cannot find database user");
  EXPECT_EQ(capture->records()[0].category, "RZDbManager");
}

TEST_F(LongTermMemoryTest, ConcurrentWritersAndReadersLoseNothing) {
  // 8 threads each write 40 names under their own user, 100 + t, and all of them overwrite
  // user/shared for user 99.
  const int kThreads = 8;
  const int kWrites = 40;
  {
    LongTermMemory memory;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&memory, t] {
        for (int i = 0; i < kWrites; ++i) {
          const QString name = QStringLiteral("user/v%1").arg(i);
          memory.setData(name, QStringLiteral("%1-%2").arg(t).arg(i), 100 + t);
          memory.setData(QStringLiteral("user/shared"), QString::number(t), 99);
          // Each thread reads its write back at once, so a write lost between threads shows up
          // here.
          if (memory.getData(name, 100 + t) != QStringLiteral("%1-%2").arg(t).arg(i))
            ADD_FAILURE() << "thread " << t << " lost write " << i;
        }
      });
    }
    for (std::thread& thread : threads)
      thread.join();
    for (int t = 0; t < kThreads; ++t) {
      EXPECT_EQ(memory.getUserVariables(100 + t).size(), kWrites);
      EXPECT_EQ(memory.getData(QStringLiteral("user/v%1").arg(kWrites - 1), 100 + t),
                QStringLiteral("%1-%2").arg(t).arg(kWrites - 1));
    }
    // 320 writes to one name for user 99 still leave a single row.
    EXPECT_EQ(memory.getUserVariables(99), QStringList{"user/shared"});
  }
  EXPECT_TRUE(capture->texts(ku::log::Level::Error).empty());
  // After the memory is destroyed, a manager opened directly on the file reports it as sound.
  EXPECT_EQ(RZDatabaseManager(databases() + "/user.sqlite", true).checkHealth(), RZDatabaseManager::Health::Sound);
}

}  // namespace
