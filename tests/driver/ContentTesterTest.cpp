// The tester's own choices: which files a language takes and in which order (fixed, whatever the
// file system's listing order), and which topic names may name a sentence file.
#include "driver/ContentTester.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

namespace {

using RZ::Dialog::ContentTester;

TEST(ContentTester, LexiconsFirstInReverseOrderThenRootByRootInPathOrder) {
  rztest::TempDir dir;
  for (const char* name : {"one/sub/b_enu.top", "one/b_enu.top", "one/lexicon_z_enu.top", "one/a.b/x_enu.top",
                           "one/sub/lexicon_m_enu.top", "one/lexicon_a_enu.top",
                           "two/a_enu.top", "two/lexicon_a_enu.top", "one/greetingsenu.top", "one/Lexicon_c_enu.top",
                           "one/topic_enu.TOP", "one/topic_enu.top.bak", "one/x_enu.top/inside.txt", "one/c_frf.top",
                           "one/.git/hidden_enu.top", "one/.hidden_enu.top"})
    dir.write(name, "");
  const QString root = QString::fromStdString(dir.path());
  RZ::Dialog::rootDirectories = QStringList({root + "/one", "/no/such/root", root + "/two"});
  rztest::LogCapture log;
  ContentTester tester(false);
  const QStringList files = tester.getTopFilesPath("enu");
  RZ::Dialog::rootDirectories.clear();
  EXPECT_EQ(files, QStringList({root + "/two/lexicon_a_enu.top", root + "/one/sub/lexicon_m_enu.top",
                                root + "/one/lexicon_z_enu.top", root + "/one/lexicon_a_enu.top",
                                root + "/one/Lexicon_c_enu.top", root + "/one/a.b/x_enu.top", root + "/one/b_enu.top",
                                root + "/one/greetingsenu.top", root + "/one/sub/b_enu.top",
                                root + "/two/a_enu.top"}));
  EXPECT_TRUE(log.contains("Root dir: /no/such/root"));
  EXPECT_TRUE(log.contains("/no/such/root: No such file or directory"));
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

TEST(ContentTester, TheRunCountsItsLinesInSixtyFourBits) {
  // A corpus can list more than 2^31 - 1 lines (a concept of 50 words six times in one rule):
  // the count of the run, as that of a file and of a rule, holds them.
  static_assert(std::is_same<decltype(std::declval<ContentTester>().getSentenceCount()), qint64>::value,
                "the run's line count is 64-bit");
  rztest::TempDir dir;
  dir.write("in/a_enu.top", "topic: ~a()\nlanguage: enu\nu:([hello hi] robot) yes\n");
  dir.write("in/b_enu.top", "topic: ~b()\nlanguage: enu\nu:(bye) yes\n");
  const QString root = QString::fromStdString(dir.path());
  RZ::Dialog::rootDirectories = QStringList({root + "/in"});
  rztest::LogCapture log;
  ContentTester tester(false);
  EXPECT_EQ(tester.getSentenceCount(), 0);
  EXPECT_TRUE(tester.generateSentences("enu", root + "/out/", -1));
  RZ::Dialog::rootDirectories.clear();
  EXPECT_EQ(tester.getSentenceCount(), 3);
  EXPECT_TRUE(log.contains("3 sentences generated"));
}

}  // namespace
