// The parse pipeline over files: reading and normalising, the search folders and include
// resolution, the overload test, and what a caller receives for bad input.
#include "InstructionText.h"
#include "parser/DialogParser.h"
#include "parser/DialogParserPrivate.h"
#include "parser/TopicParseDriver.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "value/RZError.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

using RZ::Dialog::DialogParser;
using RZ::Dialog::DialogParserPrivate;
using RZ::Dialog::Error;
using rztest::FileParse;

// Each test gets its own folders for scripts, user data and data. The ScopedEnv members point the
// parser's package, data and SDK search folders at them for the test's lifetime only.
class DialogParserTest : public ::testing::Test {
protected:
  QString write(const std::string& relative, const std::string& content) {
    return QString::fromStdString(files.write(relative, content));
  }
  QString folder(const std::string& relative) const { return QString::fromStdString(files.file(relative)); }

  rztest::TempDir files, user, data;
  rztest::ScopedEnv userData{"KU_USER_DATA_PATH", user.path()};
  // Two data folders are joined by ":". Together with the SDK prefix, they give the last three
  // search folders checked in SearchFoldersPutLaterFoldersFirstAndNeverTwice.
  rztest::ScopedEnv dataPaths{"KU_DATA_PATHS", data.path() + ":" + data.path() + "/second"};
  rztest::ScopedEnv sdk{"KU_SDK_PREFIX", data.path() + "/sdk"};
};

// On a missing file, the private parser answers false, adds no Error and logs a single error
// record. It still puts the file's folder first among the search folders.
TEST_F(DialogParserTest, MissingFileIsLoggedWithoutErrorRecordAndItsFolderIsAdded) {
  const QString path = folder("nowhere/t_enu.top");
  rztest::LogCapture log;
  DialogParserPrivate parser;
  QList<RZ::Dialog::Instruction> instructions;
  QList<Error> errors;
  QStringList includes;
  EXPECT_FALSE(parser.parse(path, instructions, errors, includes));
  EXPECT_TRUE(instructions.isEmpty());
  EXPECT_TRUE(errors.isEmpty());
  EXPECT_EQ(parser.searchFolders().first(), QDir(folder("nowhere")));
  ASSERT_EQ(log.records().size(), 1u);
  const ku::log::Record record = log.records()[0];
  EXPECT_EQ(record.level, ku::log::Level::Error);
  EXPECT_EQ(record.category, "Dialog.Parser");
  EXPECT_EQ(record.function, "RZ::Dialog::DialogParserPrivate::parse");
  // The log text is "Fail to load: ", then the path, then the system's message.
  EXPECT_EQ(record.text, "Fail to load: " + path.toStdString() + ": No such file or directory");
}

// The public parser appends endTopic, at position -1:-1, even when the file cannot be read. It
// reports the failure as one error whose message is the path, with line -1, column 0 and no token.
TEST_F(DialogParserTest, PublicParseAlwaysEndsWithEndTopicAndReportsAFailedFile) {
  const QString path = folder("nowhere/t_enu.top");
  DialogParser parser;
  const FileParse result = rztest::parseFile(parser, path);
  EXPECT_FALSE(result.parsed);
  EXPECT_EQ(rztest::describe(result.instructions, path), rztest::expectedList("endTopic <path> -1:-1"));
  ASSERT_EQ(result.errors.size(), 1);
  EXPECT_EQ(result.errors[0].getMessage(), path);
  EXPECT_EQ(result.errors[0].getToken(), "");
  EXPECT_EQ(result.errors[0].getColumn(), 0);
  EXPECT_EQ(result.errors[0].getLine(), -1);
}

TEST_F(DialogParserTest, SearchFoldersPutLaterFoldersFirstAndNeverTwice) {
  DialogParserPrivate parser;
  const QString root = QString::fromStdString(user.path()) + "/PackageManager/apps/";
  const QList<QDir> folders = parser.searchFolders();
  // The count is 1 + 16 + 2 + 1: the package apps root, sixteen package folders under it
  // (dialog-system first, dialog-lexicon last), the two data paths and the SDK folder.
  ASSERT_EQ(folders.size(), 1 + 16 + 2 + 1);
  EXPECT_EQ(folders[0], QDir(root));
  EXPECT_EQ(folders[1], QDir(root + "dialog-system/"));
  EXPECT_EQ(folders[16], QDir(root + "dialog-lexicon/"));
  EXPECT_EQ(folders[17].path(), QString::fromStdString(data.path()) + "/dialog/concept");
  EXPECT_EQ(folders[18].path(), QString::fromStdString(data.path()) + "/second/dialog/concept");
  EXPECT_EQ(folders[19].path(), QString::fromStdString(data.path()) + "/sdk/share/velkor/dialog/concept");

  const QString script = write("a/t_enu.top", "topic: ~t()\nlanguage: enu\n");
  QList<RZ::Dialog::Instruction> instructions;
  QList<Error> errors;
  QStringList includes;
  // The same script is parsed twice but its folder is added once. Adding the already listed
  // package root adds nothing either, so the list grows by exactly one: folder "a" first, the root
  // second.
  parser.parse(script, instructions, errors, includes);
  parser.parse(script, instructions, errors, includes);
  parser.addSearchPath(root);
  EXPECT_EQ(parser.searchFolders().size(), folders.size() + 1);
  EXPECT_EQ(parser.searchFolders().first(), QDir(folder("a")));
  EXPECT_EQ(parser.searchFolders()[1], QDir(root));
}

// An include is looked up in the including script's folder before the package folders. The file
// words_enu.top exists in both places and resolves to folder "a", while other_enu.top exists only
// under the package root.
TEST_F(DialogParserTest, IncludeInTheScriptsFolderWinsOverAPackageFolder) {
  const std::string packageFile = user.write("PackageManager/apps/dialog-lexicon/words_enu.top", "x");
  const QString script = write("a/t_enu.top", "topic: ~t()\nlanguage: enu\ninclude: words_enu.top\ninclude: other_enu.top\n");
  write("a/words_enu.top", "x");
  user.write("PackageManager/apps/other_enu.top", "x");
  DialogParser parser;
  const FileParse result = rztest::parseFile(parser, script);
  EXPECT_TRUE(result.parsed);
  EXPECT_TRUE(result.errors.isEmpty());
  EXPECT_EQ(result.includes, QStringList({folder("a/words_enu.top"),
                                          QString::fromStdString(user.path()) + "/PackageManager/apps/other_enu.top"}));
}

// A missing include still leaves its INCLUDE instruction and the rest of the topic, and the parse
// succeeds. Only one error is recorded.
TEST_F(DialogParserTest, MissingIncludeIsReportedAndTheParseStillSucceeds) {
  const QString script = write("a/t_enu.top", "topic: ~t()\nlanguage: enu\ninclude: gone_enu.top\nu:(a) b\n");
  DialogParser parser;
  const FileParse result = rztest::parseFile(parser, script);
  EXPECT_TRUE(result.parsed);
  EXPECT_EQ(rztest::describeValues(result.instructions),
            rztest::expectedList("newTopic t | LANGUAGE enu | INCLUDE gone_enu.top | TRIGGER u: | word a | "
                                 "ANSWER \"\" | word b | endTopic " + script.toStdString()));
  ASSERT_EQ(result.errors.size(), 1);
  EXPECT_EQ(result.errors[0].getMessage(), "File gone_enu.top incorrect");
  // Column 36 is one more than the 12 + 14 + 9 bytes that come before the file name in the script.
  EXPECT_EQ(result.errors[0].getColumn(), 36);
  EXPECT_EQ(result.errors[0].getLine(), 3);
}

// An overload naming another topic is logged at Info level and answers false. One naming the same
// topic answers true and logs nothing more, so the record count stays at one.
TEST_F(DialogParserTest, OverloadNamingAnotherTopicIsLoggedAndAnswersFalse) {
  DialogParser parser;
  const QString other = write("a/t_enu.top", "topic: ~t()\nlanguage: enu\noverload: u\n");
  rztest::LogCapture log;
  FileParse result = rztest::parseFile(parser, other);
  EXPECT_TRUE(result.parsed);
  EXPECT_FALSE(result.overloaded);
  ASSERT_EQ(log.records().size(), 1u);
  EXPECT_EQ(log.records()[0].level, ku::log::Level::Info);
  EXPECT_EQ(log.records()[0].function, "RZ::Dialog::DialogParserPrivate::overload");
  EXPECT_EQ(log.records()[0].text, "Topic t can't overload the topic u : they should have the same name");

  const QString self = write("b/t_enu.top", "topic: ~t()\nlanguage: enu\noverload: t\n");
  result = rztest::parseFile(parser, self);
  EXPECT_TRUE(result.overloaded);
  EXPECT_EQ(log.records().size(), 1u);
}

TEST_F(DialogParserTest, SyntaxErrorGivesOneResolvedErrorCountedInBytes) {
  const QString script = write("a/t_enu.top", "topic: ~\xC3\xA9t\xC3\xA9()\nlanguage: enu\nu:(\xC3\xA0) [a, b]\n");
  DialogParser parser;
  const FileParse result = rztest::parseFile(parser, script);
  EXPECT_FALSE(result.parsed);
  EXPECT_EQ(result.instructions.size(), 1);
  ASSERT_EQ(result.errors.size(), 2);
  EXPECT_EQ(result.errors[0].getMessage(), " unexpected \",\" at line 3 (character 11) ");
  EXPECT_EQ(result.errors[0].getColumn(), 11);
  EXPECT_EQ(result.errors[1].getMessage(), script);
}

// A test name made of a row's name, every character other than a letter or digit made "_".
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  // Test names may hold only letters, digits and "_", so a row name such as "CR LF" becomes
  // "CR_LF".
  std::string name = info.param.name;
  for (char& c : name)
    c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// A statement left open by the end of the file is reported at the end of its last token, on a
// line of the file, whatever follows it.
struct EndCase {
  const char* name;
  const char* ending;  // what follows the open rule on the fifth line
};

const EndCase endCases[] = {
    {"final line break", "\n"},
    {"no final line break", ""},
    {"blank lines after", "\n\n  \n"},
    {"comment after", "\n# what time is it\n"},
    {"CR LF", "\r\n"},
};

class OpenAtTheEnd : public DialogParserTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(OpenAtTheEnd, IsReportedAtTheLastTokensLine) {
  // The open rule "u:(what time is it hmm" is 22 bytes long. Column 23 is the byte after its last
  // token, whatever ending follows.
  const std::string open = "topic: ~e1()\nlanguage: enu\nu:(hello) hi\n\nu:(what time is it hmm";
  const QString script = write("a/e1_enu.top", open + GetParam().ending);
  DialogParser parser;
  const FileParse result = rztest::parseFile(parser, script);
  EXPECT_FALSE(result.parsed);
  ASSERT_EQ(result.errors.size(), 2);
  // The unexpected token is empty, because the end of the file is what interrupts the open rule.
  EXPECT_EQ(result.errors[0].getMessage(), " unexpected \"\" at line 5 (character 23) ");
  EXPECT_EQ(result.errors[0].getLine(), 5);
  EXPECT_EQ(result.errors[0].getColumn(), 23);
}

INSTANTIATE_TEST_SUITE_P(DialogParser, OpenAtTheEnd, ::testing::ValuesIn(endCases),
                         caseName<EndCase>);

// Each row: a file's bytes and what its parse answers.
struct InputCase {
  const char* name;
  std::string bytes;
  bool parsed;
  const char* expected;  // instructions (names and values, without endTopic) or the first error's message
};

// Rows that parse list every instruction except endTopic. Rows that fail give the first error's
// message. The same "empty script" message comes for an empty file, a lone byte-order mark, and
// blanks and comments only.
const InputCase inputCases[] = {
    {"byte-order mark", "\xEF\xBB\xBFtopic: ~t()\nlanguage: enu\n", true, "newTopic t | LANGUAGE enu"},
    {"CR LF", "topic: ~t()\r\nlanguage: enu\r\nu:(a) b\r\n", true,
     "newTopic t | LANGUAGE enu | TRIGGER u: | word a | ANSWER \"\" | word b"},
    {"comma and ideographic space", "topic: ~t()\nlanguage: enu\nu:(a,b) c\xE3\x80\x80" "d\n", true,
     "newTopic t | LANGUAGE enu | TRIGGER u: | word a | word , | word b | ANSWER \"\" | word c | word d"},
    {"truncated UTF-8", "topic: ~t()\nlanguage: enu\nu:(a) caf\xC3", true,
     "newTopic t | LANGUAGE enu | TRIGGER u: | word a | ANSWER \"\" | word caf\xEF\xBF\xBD"},
    {"empty file", "", false, "The script is empty: it holds no statement"},
    {"byte-order mark alone", "\xEF\xBB\xBF", false, "The script is empty: it holds no statement"},
    {"blanks and comments only", " \n\t# no statement, u:(a) b\r\n\n#", false, "The script is empty: it holds no statement"},
    {"a comment then a statement", "# greetings\ntopic: ~t()\nlanguage: enu\n", true, "newTopic t | LANGUAGE enu"},
    {"NUL byte", std::string("topic: ~t()\nlanguage: enu\nu:(a) b\0 c\nu:(d) e\n", 44), false,
     " unexpected \"\\0\" at line 3 (character 8) "},
    {"random bytes", "\x93\x11\xFE\x7F%$\x02~\xA5(\xE2\x82", false,
     " unexpected \"\xEF\xBF\xBD\" at line 1 (character 1) "},
};

class InputKinds : public DialogParserTest, public ::testing::WithParamInterface<InputCase> {};

// Every parse must print nothing to standard output, whether it succeeds or fails.
TEST_P(InputKinds, GiveAClearResult) {
  const QString script = write("a/t_enu.top", GetParam().bytes);
  DialogParser parser;
  ::testing::internal::CaptureStdout();
  FileParse result = rztest::parseFile(parser, script);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(result.parsed, GetParam().parsed);
  if (GetParam().parsed) {
    // The public parse always ends with endTopic, whose value is the file's path, so it is dropped
    // before comparing.
    result.instructions.removeLast();
    EXPECT_EQ(rztest::describeValues(result.instructions), rztest::expectedList(GetParam().expected));
    EXPECT_TRUE(result.errors.isEmpty());
  } else {
    // A failed parse gives two errors. The row's message is checked on the first.
    ASSERT_EQ(result.errors.size(), 2);
    EXPECT_EQ(result.errors[0].getMessage().toStdString(), GetParam().expected);
  }
}

INSTANTIATE_TEST_SUITE_P(DialogParser, InputKinds, ::testing::ValuesIn(inputCases),
                         caseName<InputCase>);

TEST_F(DialogParserTest, BytesNoTokenAcceptsAreDroppedWithOneWarningPerFile) {
  const QString clean = write("a/clean_enu.top", "topic: ~t()\nlanguage: enu\nu:(a) b c\nu:(d) e\n");
  const QString noisy = write("a/noisy_enu.top", "topic: ~t()\r\nlanguage: enu\nu:(a) b\x1B c\x7F\nu:(d) e\x01\n");
  DialogParser parser;
  rztest::LogCapture log;
  ::testing::internal::CaptureStdout();
  const FileParse dropped = rztest::parseFile(parser, noisy);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(log.texts(ku::log::Level::Warning),
            std::vector<std::string>{noisy.toStdString() + ": unexpected character 0x1B at line 3"});
  const FileParse expected = rztest::parseFile(parser, clean);
  EXPECT_TRUE(dropped.parsed);
  // Both lists leave out endTopic, whose value is each file's own path and would differ.
  EXPECT_EQ(rztest::describeValues(dropped.instructions.mid(0, dropped.instructions.size() - 1)),
            rztest::describeValues(expected.instructions.mid(0, expected.instructions.size() - 1)));
  EXPECT_EQ(log.texts(ku::log::Level::Warning).size(), 1u);
}

// A carriage return is skipped without a warning, unlike the bytes dropped in the test above.
TEST_F(DialogParserTest, ACarriageReturnIsSkippedWithoutWarning) {
  const QString path = write("a/t_enu.top", "topic: ~t()\r\nlanguage: enu\r\nu:(a) b\r\n");
  DialogParser parser;
  rztest::LogCapture log;
  EXPECT_TRUE(rztest::parseFile(parser, path).parsed);
  EXPECT_TRUE(log.texts(ku::log::Level::Warning).empty());
}

// A grammar run that throws, as a run that runs out of memory would.
class ThrowingDriver : public RZ::Dialog::TopicParseDriver {
protected:
  // Throwing from the grammar run lets the test check how parse turns an exception into an error.
  int runGrammar() override { throw RZError("Parser", "RZDialog", "out of memory"); }
};

// The failed run first leaves a positioned error of its own. The new collector must then hold only
// the thrown error's text, at line and column -1, with no instruction and no positioned message.
TEST_F(DialogParserTest, ExceptionBecomesAnErrorAndNoEarlierErrorLeaksIntoIt) {
  const rztest::GrammarRun failed = rztest::runGrammar("topic: ~t()\nfoo");
  ASSERT_FALSE(failed.parsed);

  ThrowingDriver driver;
  RZ::Dialog::ParserErrorCollector collector;
  QList<RZ::Dialog::Instruction> instructions;
  EXPECT_FALSE(driver.parse("topic: ~t()\nlanguage: enu\n", collector, instructions));
  EXPECT_TRUE(instructions.isEmpty());
  ASSERT_EQ(collector.errorCount(), 1);
  const Error error = collector.getErrors()[0];
  EXPECT_EQ(error.getMessage(), QString::fromStdString(RZError("Parser", "RZDialog", "out of memory").what()));
  EXPECT_EQ(error.getColumn(), -1);
  EXPECT_EQ(error.getLine(), -1);
  EXPECT_EQ(collector.getLastPositionedMessage(), "");
}

// No name has stored instructions on a fresh parser, so any name answers an empty list.
TEST_F(DialogParserTest, StoredInstructionsAreEmptyForAnyName) {
  DialogParser parser;
  EXPECT_TRUE(parser.storedInstructions("anything").isEmpty());
}

}  // namespace
