// The tester's own choices: which files a language takes and in which order, and which topic
// names may name a sentence file.
#include "driver/ContentTester.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using RZ::Dialog::ContentTester;

QSet<QString> fileNames(const QStringList& paths) {
  QSet<QString> names;
  for (const QString& path : paths) names.insert(QFileInfo(path).fileName());
  return names;
}

TEST(ContentTester, LexiconFilesComeFirstAndOnlyTheLanguageIsTaken) {
  rztest::TempDir dir;
  for (const char* name : {"b_enu.top", "lexicon_a_enu.top", "sub/lexicon_b_enu.top", "greetingsenu.top",
                           "topic_enu.TOP", "topic_enu.top.bak", "x_enu.top/inside.txt", "c_frf.top",
                           "Lexicon_c_enu.top"})
    dir.write(name, "");
  RZ::Dialog::rootDirectories = QStringList({QString::fromStdString(dir.path()), "/no/such/root"});
  rztest::LogCapture log;
  ContentTester tester(false);
  const QStringList files = tester.getTopFilesPath("enu");
  RZ::Dialog::rootDirectories.clear();
  ASSERT_EQ(files.size(), 5);
  EXPECT_EQ(fileNames(files.mid(0, 2)), QSet<QString>({"lexicon_a_enu.top", "lexicon_b_enu.top"}));
  EXPECT_EQ(fileNames(files.mid(2)), QSet<QString>({"b_enu.top", "greetingsenu.top", "Lexicon_c_enu.top"}));
  for (const QString& file : files) EXPECT_TRUE(QFileInfo(file).isAbsolute()) << file.toStdString();
  EXPECT_TRUE(log.contains("Root dir: /no/such/root"));
}

TEST(ContentTester, TopicNamesThatLeaveTheFolderAreRefused) {
  const struct {
    QString name;
    bool safe;
  } cases[] = {{"greetings", true},  {"a.b", true},     {"", false},        {"..", false},
               {"a..b", false},      {"../x", false},   {"a/b", false},     {"a\\b", false},
               {QString("a") + QChar(0) + "b", false},  {"/abs", false}};
  for (const auto& c : cases) EXPECT_EQ(ContentTester::isSafeTopicName(c.name), c.safe) << c.name.toStdString();
}

}  // namespace
