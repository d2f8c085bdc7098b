// Three whole scripts, parsed from files, against their full instruction lists: a rule with
// choices, options, a concept and a sub-rule; a French topic with options before the language,
// commas, a proposal and an error sub-rule without a final line break; and a topic using the
// header parts, a missing include, a function, a pronunciation, a speech setting, a script block
// and a learning concept.
#include "InstructionText.h"
#include "parser/DialogParser.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using RZ::Dialog::DialogParser;
using RZ::Dialog::Error;

// One script file and its expected output, written in the InstructionText format.
struct ScriptCase {
  const char* file;      // under scripts/
  const char* expected;  // the whole instruction list, endTopic included
};

const ScriptCase scriptCases[] = {
    {"greetings_enu.top", R"(
newTopic greetings 9:1 | LANGUAGE enu 31:2 | CONCEPT concept: 35:3 | word colors 44:3
ANSWER "" 50:3 | RULEORBEGIN "" 52:3 | word red 53:3 | RULEQUOTEBEGIN "" 57:3 | word dark 58:3
word blue 63:3 | RULEQUOTEEND "" 67:3 | RULEOREND "" 68:3 | TRIGGER u: 72:4 | RULEORBEGIN "" 73:4
word hello 74:4 | word hi 80:4 | RULEOREND "" 82:4 | RULEOPTIONALBEGIN "" 84:4 | word there 85:4
RULEOPTIONALEND "" 90:4 | wordConcept colors 93:4 | ANSWER "" 99:4 | word hi 101:4
affectation name 109:4 | word Paul 110:4 | flagaffectation flagaffectation 110:4
SUBDIALOG u1: 119:5 | word fine 123:5 | ANSWER "" 127:5 | word great 129:5 | endTopic <path> -1:-1
)"},
    {"weather_frf.top", R"(
newTopic weather 9:1 | LANGUAGE frf 44:2 | nopick nopick 17:1 | rand rand 25:1 | TRIGGER u: 50:3
word quel 51:3 | word temps 56:3 | word , 62:3 | wordnegation pluie 65:3 | STORE _ 72:3
WILDCARD * 73:3 | ANSWER "" 74:3 | word il 76:3 | word fait 79:3 | word beau 84:3
variable jour 95:4 | proposal "" 95:4 | PROPOSAL proposal: 95:4 | ID intro 106:4
animatedspeech $Dialog/Tag=intro 106:4 | gotoProposal goto 112:4 | PARAMETERBEGIN ( 117:4
word greetings 118:4 | PARAMETEREND ) 127:4 | word tu 129:4 | word aimes 132:4 | word le 138:4
word soleil 141:4 | word ? 148:4 | ERROR e1: 154:5 | ANSWER "" 154:5 | word bon 158:5
variable jour 167:5 | endTopic <path> -1:-1
)"},
    {"demo_enu.top", R"(
newTopic demo 9:1 | LANGUAGE enu 35:2 | nostay nostay 14:1 | model kids 46:3 | year 2020 68:4
hour 8 79:4 | OVERLOAD demo 91:5 | INCLUDE missing_enu.top 105:6 | definedFunction [greet,who] -1:-1
ANSWER "" 136:7 | word hello 138:7 | variable who 149:8 | pronunciation tomato/tomahto -1:-1
TRIGGER u: 183:9 | word hi 184:9 | ANSWER "" 186:9 | tts \pau=500\ -1:-1 | usedFunction greet 199:9
PARAMETERBEGIN ( 204:9 | word Bob 205:9 | PARAMETEREND ) 208:9
SCRIPT "script\nsay(1)\n%script" 210:11 | PARAMETERBEGIN ( 210:11
word "script\nsay(1)\n%script" 210:11 | PARAMETEREND ) 210:11 | CONCEPT concept: 233:12
word pets 250:12 | ANSWER "" 254:12 | RULEORBEGIN "" 256:12 | word cat 257:12 | word dog 261:12
RULEOREND "" 264:12 | affectation Dialog/ConceptName 265:12 | word pets 265:12
flagaffectation flagaffectation 265:12 | endTopic <path> -1:-1
)"},
};

// Each test gets a fresh temporary folder as user data, with its data subfolder as the only data
// path. Members are built in declaration order, so user exists before the two ScopedEnv members
// read user.path().
class ScriptsTest : public ::testing::TestWithParam<ScriptCase> {
protected:
  rztest::TempDir user;
  rztest::ScopedEnv userData{"KU_USER_DATA_PATH", user.path()};
  rztest::ScopedEnv dataPaths{"KU_DATA_PATHS", user.path() + "/data"};
};

// Passing path to describe makes endTopic's value print as <path>. expectedList splits the
// expected text on " | " and on line breaks, so the leading and trailing line breaks of each raw
// string add no items.
TEST_P(ScriptsTest, GivesItsWholeInstructionList) {
  const QString path = QStringLiteral(RZ_TEST_DIR "/scripts/") + QString::fromLatin1(GetParam().file);
  DialogParser parser;
  const rztest::FileParse result = rztest::parseFile(parser, path);
  EXPECT_TRUE(result.parsed);
  EXPECT_EQ(rztest::describe(result.instructions, path), rztest::expectedList(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptsTest, ::testing::ValuesIn(scriptCases));

// The missing include does not make the parse fail. It leaves exactly one error at the same place
// as the INCLUDE instruction in the demo row (105:6), with the file name as token. It also adds
// nothing to the include list, while the topic's OVERLOAD line sets the overload flag.
TEST_F(ScriptsTest, MissingIncludeIsTheOnlyErrorAndTheTopicOverloadsItself) {
  const QString path = QStringLiteral(RZ_TEST_DIR "/scripts/demo_enu.top");
  DialogParser parser;
  const rztest::FileParse result = rztest::parseFile(parser, path);
  ASSERT_TRUE(result.parsed);
  EXPECT_TRUE(result.overloaded);
  EXPECT_TRUE(result.includes.isEmpty());
  ASSERT_EQ(result.errors.size(), 1);
  const Error& error = result.errors[0];
  EXPECT_EQ(error.getMessage(), "File missing_enu.top incorrect");
  EXPECT_EQ(error.getToken(), "missing_enu.top");
  EXPECT_EQ(error.getColumn(), 105);
  EXPECT_EQ(error.getLine(), 6);
}

}  // namespace
