// The topic grammar over script texts: the worked examples of the language with their
// instructions and positions, every instruction name the grammar can produce, and the scripts it
// must refuse with their error texts.
#include "InstructionText.h"
#include "parser/Instruction.h"
#include "parser/InstructionNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using rztest::describe;
using rztest::describeValues;
using rztest::expectedList;
using rztest::runGrammar;
using rztest::topicWith;

// The instructions that follow the first ANSWER of a run.
QList<RZ::Dialog::Instruction> afterFirstAnswer(const QList<RZ::Dialog::Instruction>& instructions) {
  // Scans from the front so only the first ANSWER counts: in an answer row that is the answer of
  // the "u:(x)" rule, so later rule keywords such as "u7:" or "c8:" and their own answers stay in
  // the returned slice.
  for (int i = 0; i < instructions.size(); ++i) {
    if (instructions[i].getName() == "ANSWER")
      return instructions.mid(i + 1);
  }
  // With no ANSWER at all the slice is empty, and the row is then compared against an empty list.
  return {};
}

// One table row: a script text and the expected instructions, written as items joined by " | "
// that expectedList splits apart.
struct Case {
  // For positionedCases a whole script; for answerCases only the answer text that the test puts
  // after "u:(x) ".
  const char* script;
  // Positioned rows write each item as "name value column:line", as describe does; answer rows
  // leave the position out, as describeValues does.
  const char* expected;
};

// ---- Whole scripts with their positions. ----

const Case positionedCases[] = {
    {"topic: ~greetings()\nlanguage: enu\nu:(hello) hi",
     "newTopic greetings 9:1 | LANGUAGE enu 31:2 | TRIGGER u: 37:3 | word hello 38:3 | "
     "ANSWER \"\" 43:3 | word hi 45:3"},
    // The language goes ahead of the options read before it.
    {"topic: ~t ^noPick ^rand ()\nlanguage: enu",
     "newTopic t 9:1 | LANGUAGE enu 38:2 | nopick nopick 11:1 | rand rand 19:1"},
    {"topic: ~t()\nlanguage: enu\nfrequency:\nu:(a) b",
     "newTopic t 9:1 | LANGUAGE enu 23:2 | TRIGGER u: 40:4 | word a 41:4 | ANSWER \"\" 42:4 | word b 44:4"},
    {"multilanguage: hello enu:hello_enu frf:hello_frf", "redirection hello 16:1"},
    // A variable as an item waits for the next token; as a value it keeps its name's position.
    {"topic: ~t()\nlanguage: enu\nu:(a) $x\nu:(b) $a=$b c",
     "newTopic t 9:1 | LANGUAGE enu 23:2 | TRIGGER u: 29:3 | word a 30:3 | ANSWER \"\" 31:3 | "
     "variable x 36:4 | TRIGGER u: 38:4 | word b 39:4 | ANSWER \"\" 40:4 | affectation a 44:4 | "
     "variable b 46:4 | flagaffectation flagaffectation 46:4 | word c 48:4"},
    // At the end of the script, the next token's place is right after the last token.
    {"topic: ~t()\nlanguage: enu\ndef: greet($name, $age) hello $name",
     "newTopic t 9:1 | LANGUAGE enu 23:2 | definedFunction [greet,name,age] -1:-1 | "
     "ANSWER \"\" 51:3 | word hello 53:3 | variable name 64:3"},
    {"topic: ~t()\nlanguage: enu\npredicate<likes>: [john pizza]\npredicate<p>: []",
     "newTopic t 9:1 | LANGUAGE enu 23:2 | predicate [likes,john,pizza] -1:-1 | predicate p -1:-1"},
    {"topic: ~t()\nlanguage: enu\npronunciation:(tomato)[tomahto]",
     "newTopic t 9:1 | LANGUAGE enu 23:2 | pronunciation tomato/tomahto -1:-1"},
    // A block spanning lines 4 to 6 carries the line it ends on.
    {"topic: ~t()\nlanguage: enu\nu:(a)\n%script\nx\n%script",
     "newTopic t 9:1 | LANGUAGE enu 23:2 | TRIGGER u: 29:3 | word a 30:3 | ANSWER \"\" 31:3 | "
     "SCRIPT \"script\\nx\\n%script\" 33:6 | PARAMETERBEGIN ( 33:6 | word \"script\\nx\\n%script\" 33:6 | "
     "PARAMETEREND ) 33:6"},
    // The closing assignment of a learning concept stands at the next statement's first token.
    {"topic: ~t()\nlanguage: enu\nlearningConcept:(colors) [red blue]\nu:(a) b",
     "newTopic t 9:1 | LANGUAGE enu 23:2 | CONCEPT concept: 27:3 | word colors 44:3 | "
     "ANSWER \"\" 50:3 | RULEORBEGIN \"\" 52:3 | word red 53:3 | word blue 57:3 | RULEOREND \"\" 61:3 | "
     "affectation Dialog/ConceptName 63:4 | word colors 63:4 | flagaffectation flagaffectation 63:4 | "
     "TRIGGER u: 65:4 | word a 66:4 | ANSWER \"\" 67:4 | word b 69:4"},
    // Nested rules in script order; an event rule's answer follows its keyword at once.
    {"topic: ~t()\nlanguage: enu\nproposal: hi\nu1:(yes) good\nu2:(why) because\ne1: oops",
     "newTopic t 9:1 | LANGUAGE enu 23:2 | proposal \"\" 27:3 | PROPOSAL proposal: 27:3 | word hi 37:3 | "
     "SUBDIALOG u1: 40:4 | word yes 44:4 | ANSWER \"\" 47:4 | word good 49:4 | SUBDIALOG u2: 54:5 | "
     "word why 58:5 | ANSWER \"\" 61:5 | word because 63:5 | ERROR e1: 71:6 | ANSWER \"\" 71:6 | "
     "word oops 75:6"},
    // A case rule may carry a pattern; without one its answer stands at its keyword.
    {"topic: ~t()\nlanguage: enu\nu:(battery) ^call(Battery.charge())\nc1:(_*) it is $1\nc2: no",
     "newTopic t 9:1 | LANGUAGE enu 23:2 | TRIGGER u: 29:3 | word battery 30:3 | ANSWER \"\" 37:3 | "
     "call Battery.charge 45:3 | PARAMETERBEGIN ( 59:3 | PARAMETEREND ) 60:3 | CASE c1: 63:4 | STORE _ 67:4 | "
     "WILDCARD * 68:4 | ANSWER \"\" 69:4 | word it 71:4 | word is 74:4 | variable 1 80:5 | CASE c2: 80:5 | "
     "ANSWER \"\" 80:5 | word no 84:5"},
    {"topic: ~t()\nlanguage: enu\nu:(a) b\nc1: (x) y",
     "newTopic t 9:1 | LANGUAGE enu 23:2 | TRIGGER u: 29:3 | word a 30:3 | ANSWER \"\" 31:3 | word b 33:3 | "
     "CASE c1: 35:4 | word x 40:4 | ANSWER \"\" 41:4 | word y 43:4"},
    {"topic: ~t()\nlanguage: enu\nu:(a) \\pau=500\\ %sparql SELECT ?x %sparql",
     "newTopic t 9:1 | LANGUAGE enu 23:2 | TRIGGER u: 29:3 | word a 30:3 | ANSWER \"\" 31:3 | "
     "tts \\pau=500\\ -1:-1 | sparql \" SELECT ?x \" -1:-1"},
};

// Each row of positionedCases becomes its own test instance.
class PositionedScript : public ::testing::TestWithParam<Case> {};

TEST_P(PositionedScript, GivesItsInstructionsAndPositions) {
  const rztest::GrammarRun run = runGrammar(QString::fromUtf8(GetParam().script));
  // Stops the row on a refusal and prints the error text the run kept, rather than comparing an
  // empty list.
  ASSERT_TRUE(run.parsed) << run.pendingMessage.toStdString();
  // Both sides are vectors of item strings, so a mismatch shows which item differs; rows built
  // without a position expect -1:-1, as their getColumn and getLine report.
  EXPECT_EQ(describe(run.instructions), expectedList(GetParam().expected));
}

// ValuesIn makes one instance per array element, with names prefixed by "Grammar".
INSTANTIATE_TEST_SUITE_P(Grammar, PositionedScript, ::testing::ValuesIn(positionedCases));

// ---- Answer elements: the instructions after "u:(x) ", names and values. ----

const Case answerCases[] = {
    {"[hi hello]", "RULEORBEGIN \"\" | word hi | word hello | RULEOREND \"\""},
    {"{please}", "RULEOPTIONALBEGIN \"\" | word please | RULEOPTIONALEND \"\""},
    {"\"a, b\"", "RULEQUOTEBEGIN \"\" | word a | word , | word b | RULEQUOTEEND \"\""},
    {"\"\"", "RULEQUOTEBEGIN \"\" | RULEQUOTEEND \"\""},
    {"$name=Paul", "affectation name | word Paul | flagaffectation flagaffectation"},
    {"$$volume>50", "conditionprefsup volume | word 50 | flagcondition flagcondition"},
    {"$x==[a b]",
     "condition x | RULEORBEGIN \"\" | word a | word b | RULEOREND \"\" | flagcondition flagcondition"},
    {"$x=\"a b\"", "affectation x | RULEQUOTEBEGIN \"\" | word a | word b | RULEQUOTEEND \"\" | "
                   "flagaffectation flagaffectation"},
    {"$x=^queryKnowledge(a,b,c)",
     "affectation x | queryKnowledge queryKnowledge | PARAMETERBEGIN ( | word a | SEPARATOR , | "
     "word b | SEPARATOR , | word c | PARAMETEREND ) | flagaffectation flagaffectation"},
    {"%greet", "ID greet | animatedspeech $Dialog/Tag=greet"},
    {"!no", "wordnegation no"},
    {"! no", "word ! | word no"},
    {"a:b", "word a | word : | word b"},
    {"b c9: d", "word b | word c9 | word : | word d"},
    {"smile\xF0\x9F\x98\x80 \xF0\xA9\xB8\xBD", "word smile\xF0\x9F\x98\x80 | word \xF0\xA9\xB8\xBD"},
    {"a, b", "word a | word , | word b"},
    {"\\\"", "word \"\\\"\""},
    {"^exist(x) ^notExist(y) ^clear(z)",
     "exist x | flagcondition flagcondition | notexist y | flagcondition flagcondition | clear z"},
    {"^goto(greetings)", "gotoProposal goto | PARAMETERBEGIN ( | word greetings | PARAMETEREND )"},
    {"^goto(a, b)",
     "gotoProposal goto | PARAMETERBEGIN ( | word a | word , | word b | PARAMETEREND )"},
    {"^myFunction(a, b)",
     "usedFunction myFunction | PARAMETERBEGIN ( | word a | SEPARATOR , | word b | PARAMETEREND )"},
    {"^addToConcept(colors, red)",
     "addtoconcept addtoconcept | PARAMETERBEGIN ( | word colors | SEPARATOR , | word red | "
     "PARAMETEREND )"},
    {"^link(a, b, c, d)",
     "link link | PARAMETERBEGIN ( | word a | SEPARATOR , | word b | SEPARATOR , | word c | "
     "SEPARATOR , | word d | PARAMETEREND )"},
    {"^getUserInfo()", "getUserInfo getUserInfo | PARAMETERBEGIN ( | PARAMETEREND )"},
    {"^addKnowledge(, ,)",
     "addKnowledge addKnowledge | PARAMETERBEGIN ( | SEPARATOR , | SEPARATOR , | PARAMETEREND )"},
    {"^firstOptional[a b]",
     "FIRST first | RULEORBEGIN \"\" | word a | word b | EMPTY EMPTY | RULEOREND \"\""},
    {"^pCall(svc(x))", "pCall svc | PARAMETERBEGIN ( | word x | PARAMETEREND )"},
    {"^noStack", "nostack nostack"},
    {"^foo()", "usedFunction foo | PARAMETERBEGIN ( | PARAMETEREND )"},
    {"^runTag(wave)", "animatedspeech ^runTag | PARAMETERBEGIN ( | word wave | PARAMETEREND )"},
    {"^sayTime(a b,,c)",
     "sayTime sayTime | PARAMETERBEGIN ( | word a | word b | SEPARATOR , | SEPARATOR , | word c | "
     "PARAMETEREND )"},
    {"%macro hello macro world %macro", "word \" hello  world \""},
    // Commas inside a block are the author's own, not the padding the scanner reads.
    {"%script f(a,b) %script",
     "SCRIPT \"script f(a,b) %script\" | PARAMETERBEGIN ( | word \"script f(a,b) %script\" | "
     "PARAMETEREND )"},
    {"%html <p>a, b</p> %html",
     "HTML \"html <p>a, b</p> %html\" | PARAMETERBEGIN ( | word \"html <p>a, b</p> %html\" | "
     "PARAMETEREND )"},
    {"%sparql SELECT ?a,?b %sparql", "sparql \" SELECT ?a,?b \""},
    {"%macro a,b %macro", "word \" a,b \""},
    // A block keyword standing alone carries an empty text.
    {"%script", "SCRIPT \"\" | PARAMETERBEGIN ( | word \"\" | PARAMETEREND )"},
    {"word %sparql", "word word | sparql \"\""},
    {"x %macro", "word x | word \"\""},
};

// Each row of answerCases becomes its own test instance.
class AnswerElements : public ::testing::TestWithParam<Case> {};

TEST_P(AnswerElements, GiveTheirInstructions) {
  // topicWith adds the "topic: ~t()" and "language: enu" lines, and the "u:(x) " rule gives the
  // answer a pattern, so each row only has to spell out the answer.
  const rztest::GrammarRun run = runGrammar(topicWith(QStringLiteral("u:(x) ") + QString::fromUtf8(GetParam().script)));
  ASSERT_TRUE(run.parsed) << run.pendingMessage.toStdString();
  // Positions are dropped because the added header shifts them, and afterFirstAnswer drops the
  // header's and trigger's instructions.
  EXPECT_EQ(describeValues(afterFirstAnswer(run.instructions)), expectedList(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Grammar, AnswerElements, ::testing::ValuesIn(answerCases));

// Inference blocks are statements of their own, not answer elements, so this checks the whole run;
// a second "%inference" with nothing after it carries an empty text, as a lone "%script" does in
// an answer.
TEST(Grammar, StatementsWithBlocksKeepTheAuthorsCommas) {
  const rztest::GrammarRun run = runGrammar(topicWith("%inference a(x,y) %inference\n%inference\n"));
  ASSERT_TRUE(run.parsed);
  EXPECT_EQ(describe(run.instructions),
            expectedList("newTopic t 9:1 | LANGUAGE enu 23:2 | inferenceRules \" a(x,y) \" -1:-1 | "
                         "inferenceRules \"\" -1:-1"));
}

// The concept's name is its own word element's value, whatever word came before it.
TEST(Grammar, LearningConceptIsNamedByItsOwnWordElement) {
  // The answer word "earlier" is read before the concept; expecting " pets " shows the name is the
  // concept's own macro word and not the last word read.
  const rztest::GrammarRun run = runGrammar(topicWith("u:(a) earlier\nlearningConcept:(%macro pets %macro) [cat]\n"));
  ASSERT_TRUE(run.parsed);
  const std::vector<std::string> all = describeValues(run.instructions);
  // The closing assignment is the last three instructions, so the slice is taken from the end and
  // does not depend on how many instructions come before it.
  const std::vector<std::string> tail(all.end() - 3, all.end());
  EXPECT_EQ(tail, expectedList("affectation Dialog/ConceptName | word \" pets \" | flagaffectation flagaffectation"));

  // A lone colon as the concept's word, a token that elsewhere in an answer stands as punctuation.
  const rztest::GrammarRun colon = runGrammar(topicWith("u:(a) earlier\nlearningConcept:(:) [cat]\n"));
  ASSERT_TRUE(colon.parsed);
  // size() - 2 is the middle of the closing affectation, word, flagaffectation triple, which is
  // the word carrying the concept's name.
  EXPECT_EQ(colon.instructions[colon.instructions.size() - 2].getValue(0), ":");
}

// ---- Every instruction name the grammar emits, each from a small script. ----

struct NameCase {
  // Name looked for anywhere among the run's instructions.
  const char* name;
  const char* script;  // a whole script when it begins with "topic:" or "multilanguage:",
                       // otherwise an answer after "u:(x) "
};

// Several rows share a script, since only presence is checked: "a" becomes a topic whose output
// holds newTopic, LANGUAGE, TRIGGER, ANSWER and word; topic options and statements need whole
// scripts because they cannot stand in an answer.
const NameCase nameCases[] = {
    {"newTopic", "a"}, {"LANGUAGE", "a"},
    {"redirection", "multilanguage: hello enu:hello_enu"},
    {"model", "topic: ~t()\nlanguage: enu\nmodel: kids\n"},
    {"year", "topic: ~t()\nlanguage: enu\nfrequency: ^year 1 ^month 2 ^day 3 ^hour 4 ^minute 5\n"},
    {"month", "topic: ~t()\nlanguage: enu\nfrequency: ^month 2\n"},
    {"day", "topic: ~t()\nlanguage: enu\nfrequency: ^day 3\n"},
    {"hour", "topic: ~t()\nlanguage: enu\nfrequency: ^hour 4\n"},
    {"minute", "topic: ~t()\nlanguage: enu\nfrequency: ^minute 5\n"},
    {"OVERLOAD", "topic: ~t()\nlanguage: enu\noverload: t\ninclude: x.top\n"},
    {"INCLUDE", "topic: ~t()\nlanguage: enu\ninclude: x.top\ninclude: y.top\n"},
    {"nostay", "topic: ~t ^noStay ()\nlanguage: enu\n"},
    {"push", "topic: ~t ^push ()\nlanguage: enu\n"},
    {"noPush", "topic: ~t ^noPush ()\nlanguage: enu\n"},
    {"resetOnFocus", "topic: ~t ^resetOnFocus ()\nlanguage: enu\n"},
    {"exclusive", "topic: ~t ^exclusive ()\nlanguage: enu\n"},
    {"noreco", "topic: ~t ^notInEmbeddedASR ()\nlanguage: enu\n"},
    {"NOLEAVE", "topic: ~t ^noLeave ()\nlanguage: enu\n"},
    {"rand", "topic: ~t ^rand ()\nlanguage: enu\n"},
    {"repeat", "topic: ~t ^repeat ()\nlanguage: enu\n"},
    {"fallback", "topic: ~t ^fallback ()\nlanguage: enu\n"},
    {"TOOLS", "topic: ~t ^tools ()\nlanguage: enu\n"},
    {"INTERRUPTION", "topic: ~t ^interruption ()\nlanguage: enu\n"},
    {"smalltalk", "topic: ~t ^smalltalk ()\nlanguage: enu\n"},
    {"nopick", "topic: ~t ^noPick ()\nlanguage: enu\n"},
    {"nostack", "topic: ~t ^noStack ()\nlanguage: enu\n"},
    {"preprocess", "topic: ~t ^preProcess ()\nlanguage: enu\n"},
    {"preprocessreplace", "topic: ~t ^preProcessReplace ()\nlanguage: enu\n"},
    {"postprocess", "topic: ~t ^postProcess ()\nlanguage: enu\n"},
    {"GARBAGE", "topic: ~t()\nlanguage: enu\ngarbage:\n"},
    {"RECOVER", "topic: ~t()\nlanguage: enu\nrecover:\n"},
    {"CONCEPTDYNAMIC", "topic: ~t()\nlanguage: enu\ndynamic: colors\n"},
    {"CONCEPT", "topic: ~t()\nlanguage: enu\nconcept:(c) a\n"},
    {"ANSWER", "a"},
    {"DESCRIPTION", "topic: ~t()\nlanguage: enu\ndescription: a b\n"},
    {"proposal", "topic: ~t()\nlanguage: enu\nproposal: hi\n"},
    {"PROPOSAL", "topic: ~t()\nlanguage: enu\nproposal: hi\n"},
    {"TRIGGER", "a"},
    {"ROOTDIALOG", "topic: ~t()\nlanguage: enu\nu: ^private (a) b\n"},
    {"SUPERTRIGGER", "topic: ~t()\nlanguage: enu\nsu:(a) b\n"},
    {"SKIN", "topic: ~t()\nlanguage: enu\ns:(a) b\n"},
    {"LEARNING", "topic: ~t()\nlanguage: enu\nl:(a) b\n"},
    {"SUBDIALOG", "a u7:(b) c"},
    {"CASE", "a c8: b"},
    {"TIMEOUT", "a t7: b"},
    {"ERROR", "a e7: b"},
    {"word", "a"}, {"wordnegation", "!a"}, {"RULEORBEGIN", "[a]"}, {"RULEOREND", "[a]"},
    {"RULEOPTIONALBEGIN", "{a}"}, {"RULEOPTIONALEND", "{a}"}, {"RULEQUOTEBEGIN", "\"a\""},
    {"RULEQUOTEEND", "\"a\""}, {"wordConcept", "~a"}, {"STORE", "_"}, {"WILDCARD", "*"},
    {"OPTIONALWILDCARD", "*0"}, {"IN", "in:a"}, {"OUT", "out:a"}, {"event", "e:a"}, {"ID", "%a"},
    {"animatedspeech", "%a"}, {"variable", "$a"}, {"preference", "$$a"}, {"affectation", "$a=1"},
    {"affectationpref", "$$a=1"}, {"flagaffectation", "$a=1"}, {"condition", "$a==1"},
    {"conditionpref", "$$a==1"}, {"conditiondif", "$a<>1"}, {"conditionprefdif", "$$a<>1"},
    {"conditioninf", "$a<1"}, {"conditionprefinf", "$$a<1"}, {"conditionsup", "$a>1"},
    {"conditionprefsup", "$$a>1"}, {"flagcondition", "$a==1"}, {"exist", "^exist(a)"},
    {"notexist", "^notExist(a)"}, {"clear", "^clear(a)"},
    {"PARAMETERBEGIN", "^f(a, b)"}, {"SEPARATOR", "^f(a, b)"}, {"PARAMETEREND", "^f(a, b)"},
    {"usedFunction", "^f(a, b)"}, {"pCall", "^pCall(s(a))"}, {"sCall", "^sCall(s(a))"},
    {"call", "^call(s(a))"}, {"topictag", "^topicTag(a, b)"},
    {"topictagreactivate", "^topicTagReactivate(a, b)"}, {"addtoconcept", "^addToConcept(a, b)"},
    {"removefromconcept", "^removeFromConcept(a, b)"}, {"isinconcept", "^isInConcept(a, $b)"},
    {"addword", "^addword(a, b, c)"}, {"replace", "^replace(a, b, c)"},
    {"sayTime", "^sayTime(a, b, c)"}, {"link", "^link(a, b, c, d)"},
    {"gotoTagList", "^gotoTagList(a, b)"}, {"enumerate", "^enumerate(a)"},
    {"TRANSLATIONTO", "^trToEnglish(a)"}, {"TRANSLATIONFROM", "^trFromEnglish(a)"},
    {"MKGENERATE", "^generate(a)"}, {"gotoProposal", "^goto(a)"},
    {"gotoReactivate", "^gotoReactivate(a)"}, {"gotoRandom", "^gotoRandom(a)"},
    {"gotopic", "^topic(a)"}, {"PLAY", "^play(a)"}, {"DEACTIVATE", "^deactivate(a)"},
    {"ACTIVATE", "^activate(a)"}, {"INTERPRET", "^interpret(a)"}, {"WIKI", "^wiki(a)"},
    {"NOPICK", "^noPick(a)"}, {"PICK", "^pick(a)"}, {"runbehavior", "^runBehavior(a)"},
    {"background", "^background(a)"}, {"deactivatetopic", "^deactivateTopic(a)"},
    {"deactivatetopicproposal", "^deactivateTopicProposal(a)"},
    {"switchfocus", "^switchFocus(a)"}, {"clearconcept", "^clearConcept(a)"},
    {"size", "^size(a)"}, {"appinfo", "^applicationInfo(a)"},
    {"triggerapplication", "^triggerApplication(a)"}, {"context", "^context(a)"},
    {"GETSAMEPROPOSAL", "^sameProposal"}, {"GETPREVIOUSPROPOSAL", "^previousProposal"},
    {"GETPROPOSAL", "^nextProposal"}, {"KEEP", "^stayInScope"}, {"STOPPUSH", "^stopPush"},
    {"STARTPUSH", "^startPush"}, {"TOPICRANDOM", "^topicRandom"}, {"EXIT", "^releaseFocus"},
    {"FIRST", "^first"}, {"RAND", "^rand"}, {"REPEAT", "^repeat"},
    {"LESSPRIORITY", "^lessPriority"}, {"EXACT", "^exact"}, {"EMPTY", "^empty"},
    {"break", "^break"}, {"learnBehavior", "^learn(a, b)"},
    {"addKnowledge", "^addKnowledge(a, b, c)"}, {"updateKnowledge", "^updateKnowledge(a, b, c)"},
    {"queryKnowledge", "^queryKnowledge(a, b, c)"},
    {"containsKnowledge", "^containsKnowledge(a, b, c)"},
    {"removeKnowledge", "^removeKnowledge(a, b, c)"}, {"requiredInfos", "^requiredInfos(a, b, c)"},
    {"getUserInfo", "^getUserInfo(a)"}, {"setUserInfo", "^setUserInfo(a, b)"},
    {"hasUserInfo", "^hasUserInfo(a)"}, {"removeUserInfo", "^removeUserInfo(a)"},
    {"SCRIPT", "%script x %script"}, {"HTML", "%html x %html"}, {"tts", "\\a=b\\"},
    {"pronunciation", "topic: ~t()\nlanguage: enu\npronunciation:(a)[b]\n"},
    {"predicate", "topic: ~t()\nlanguage: enu\npredicate<p>: [a]\n"},
    {"definedFunction", "topic: ~t()\nlanguage: enu\ndef: f($a) b\n"},
    {"inferenceRules", "topic: ~t()\nlanguage: enu\n%inference x %inference\n"},
    {"sparql", "%sparql x %sparql"},
};

class InstructionName : public ::testing::TestWithParam<NameCase> {};

// Checks only that the name appears, not its place, count or values.
TEST_P(InstructionName, IsProducedByItsScript) {
  const QString script = QString::fromUtf8(GetParam().script);
  // A row is taken as a whole script only by these two prefixes; "a" becomes "topic:
  // ~t()\nlanguage: enu\nu:(x) a".
  const bool whole = script.startsWith("topic:") || script.startsWith("multilanguage:");
  const rztest::GrammarRun run = runGrammar(whole ? script : topicWith("u:(x) " + script));
  // A refused script fails here with its error text, before the name search, which could only
  // report the name as missing.
  ASSERT_TRUE(run.parsed) << run.pendingMessage.toStdString();
  const bool found = std::any_of(run.instructions.begin(), run.instructions.end(),
                                 [](const RZ::Dialog::Instruction& i) { return i.getName() == GetParam().name; });
  // Streams the name into the failure so the message says which instruction was not produced.
  EXPECT_TRUE(found) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Grammar, InstructionName, ::testing::ValuesIn(nameCases));

// The table above shows each name produced; together with the pipeline's "endTopic" they are the
// names that the parser's shared list declares.
TEST(Grammar, NameTableCoversExactlyTheDeclaredNames) {
  // "endTopic" is seeded by hand because no row produces it: the grammar itself never emits it.
  std::set<std::string> shown = {RZ::Dialog::InstructionName::EndTopic};
  for (const NameCase& row : nameCases)
    shown.insert(row.name);
  // Every entry of the shared Produced array goes into a set, so repeated entries count once.
  const std::set<std::string> declared(std::begin(RZ::Dialog::InstructionName::Produced),
                                       std::end(RZ::Dialog::InstructionName::Produced));
  // Set equality fails both for a table row whose name is not declared and for a declared name
  // that no row produces.
  EXPECT_EQ(shown, declared);
}

// ---- Scripts the grammar refuses. ----

struct ErrorCase {
  // Always a whole script; nothing is added in front of it.
  const char* script;   // a whole script
  // Texts beginning with "..." are matched only on what follows the three dots, because the start
  // of such messages is not fixed by these rows.
  const char* pending;  // the error routine's text, or only its ending when it starts with "..."
};

// The full texts read "Error", the token, then line and character counted from the script's start:
// "foo" after the 28-character first line and its newline starts at 30, and at the end of "u:(x)"
// the empty token stands at 32, just past the last token, even with blank and comment lines after
// it.
const ErrorCase errorCases[] = {
    // At the end of input: an empty token, right after the last token.
    {"", "Error  line 1 character 1 syntax error"},
    {"topic: ~t()\nlanguage: enu\nu:(x)", "Error  line 3 character 32 syntax error"},
    {"topic: ~t()\nlanguage: enu\nu:(x)\n\n# no answer\n", "Error  line 3 character 32 syntax error"},
    {"topic: ~abcdefghijklmnopqr()\nfoo", "Error foo line 2 character 30 syntax error"},
    {"topic: ~t()\nu:(a) b", "Error u: line 2 character 13 syntax error"},
    {"topic: ~t() ^noPick\nlanguage: enu", "...syntax error"},
    {"topic: ~t()\nlanguage: enu\ninclude: a\noverload: t", "...syntax error"},
    {"topic: ~t()\nlanguage: enu\nlanguage: frf", "...syntax error"},
    {"topic: ~t()\nlanguage: enu\ntopic: ~u()", "...syntax error"},
    {"u:(a) b", "...syntax error"},
    {"topic: ~t()\nlanguage: enu\nfrequency: ^day 3 ^year 2020", "Error ^year line 3 character 45 syntax error"},
    {"topic: ~t()\nlanguage: enu\nu1:(a) b", "...syntax error"},
    {"topic: ~t()\nlanguage: enu\nconcept:(c) a\nu1:(a) b", "...syntax error"},
    {"topic: ~t()\nlanguage: enu\ns1:(a) b", "...syntax error"},
    {"topic: ~t()\nlanguage: enu\ns2:(a) b", "...syntax error"},
    {"topic: ~t()\nlanguage: enu\nu:(a) ^depend", "...syntax error"},
    {"topic: ~t()\nlanguage: enu\nu:(a) ^carryOn", "...syntax error"},
    {"topic: ~t()\nlanguage: enu\nu:(a) b u8:(c) d", "...syntax error"},
    // Only a case rule takes a pattern, and it still needs an answer.
    {"topic: ~t()\nlanguage: enu\nu:(a) b\nt1:(x) y", "...syntax error"},
    {"topic: ~t()\nlanguage: enu\nu:(a) b\nc1:(x)", "...syntax error"},
    {"topic: ~t()\nlanguage: enu\nu:(a) [a, b]", "Error , line 3 character 36 syntax error"},
    {"topic: ~t()\nlanguage: enu\nu:(a) []", "...syntax error"},
    {"topic: ~t()\nlanguage: enu\nu:(a) {}", "...syntax error"},
    {"topic: ~t()\nlanguage: enu\nu:(a) $x=", "...syntax error"},
    {"topic: ~t()\nlanguage: enu\nu:(a) ^sameProposal(x)", "...syntax error"},
    {"topic: ~t()\nlanguage: enu\nu:(a) ^goto", "...syntax error"},
    {"topic: ~t()\nlanguage: enu\nu:(a) ^goto()", "...syntax error"},
    {"topic: ~t()\nlanguage: enu\nu:(a) ^foo", "...syntax error"},
    {"topic: ~t()\nlanguage: enu\nu:(a) ^topicTag(a)", "...syntax error"},
    {"topic: ~t()\nlanguage: enu\nu:(a) ^link(a, b, c)", "...syntax error"},
    {"topic: ~t()\nlanguage: enu\nu:(a) \\pau=500", "...syntax error"},
    {"topic: ~t()\nlanguage: enu\npronunciation:(hello)[heh low]", "...syntax error"},
    {"topic: ~t()\nlanguage: enu\npronunciation:(hello)", "...syntax error"},
    {"topic: ~t()\nlanguage: enu\npredicate<p>: a", "...syntax error"},
    {"topic: ~t()\nlanguage: enu\ndef: f hello", "...syntax error"},
    {"topic: ~t()\nlanguage: enu\ndef: f()", "...syntax error"},
};

class RefusedScript : public ::testing::TestWithParam<ErrorCase> {};

// Each refused script must fail, give back no instructions, match its error text and collect
// exactly one error.
TEST_P(RefusedScript, FailsWithTheErrorText) {
  const rztest::GrammarRun run = runGrammar(QString::fromUtf8(GetParam().script));
  EXPECT_FALSE(run.parsed);
  // Nothing produced before the failing token is handed back; a refused run's list is empty.
  EXPECT_TRUE(run.instructions.isEmpty());
  const std::string pending = run.pendingMessage.toStdString();
  const std::string expected = GetParam().pending;
  // rfind("...", 0) == 0 tests for the prefix; for "...syntax error" the last 12 characters must
  // be "syntax error", and the size check keeps the start index of the compare from wrapping when
  // the text is shorter.
  if (expected.rfind("...", 0) == 0)
    EXPECT_TRUE(pending.size() >= expected.size() - 3 &&
                pending.compare(pending.size() - (expected.size() - 3), std::string::npos, expected.substr(3)) == 0)
        << pending;
  else
    EXPECT_EQ(pending, expected);
  // Exactly one collected error per refused script, so the grammar reports once and stops rather
  // than piling up follow-on errors.
  ASSERT_EQ(run.collector.getErrors().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Grammar, RefusedScript, ::testing::ValuesIn(errorCases));

TEST(Grammar, ResolvedErrorNamesTheColumnWithinItsLine) {
  const rztest::GrammarRun run = runGrammar("topic: ~abcdefghijklmnopqr()\nfoo");
  ASSERT_EQ(run.collector.getErrors().size(), 1);
  const RZ::Dialog::Error error = run.collector.getErrors()[0];
  EXPECT_EQ(error.getMessage(), " unexpected \"foo\" at line 2 (character 1) ");
  EXPECT_EQ(error.getToken(), "foo");
  EXPECT_EQ(error.getColumn(), 1);
  EXPECT_EQ(error.getLine(), 2);
}

TEST(Grammar, DeepNestingExhaustsTheStackAndModerateNestingParses) {
  // 6000 nested "[" pairs exceed the parser's stack; the run must be refused with text ending in "
  // memory exhausted", not crash.
  const QString deep = topicWith("u:(x) " + QString(6000, '[') + "a" + QString(6000, ']'));
  const rztest::GrammarRun exhausted = runGrammar(deep);
  EXPECT_FALSE(exhausted.parsed);
  EXPECT_TRUE(exhausted.pendingMessage.endsWith(" memory exhausted")) << exhausted.pendingMessage.toStdString();

  // 1000 levels stay within the stack and must still parse.
  const rztest::GrammarRun nested = runGrammar(topicWith("u:(x) " + QString(1000, '[') + "a" + QString(1000, ']')));
  EXPECT_TRUE(nested.parsed);
  // 2 for newTopic and LANGUAGE, 3 for the rule's TRIGGER, word x and ANSWER, and 2001 for 1000
  // RULEORBEGIN, word a and 1000 RULEOREND.
  EXPECT_EQ(nested.instructions.size(), 2 + 3 + 2001);
}

// A run cut short inside a statement leaves nothing for the next one.
TEST(Grammar, FailedRunLeavesNoCollectedValuesBehind) {
  // These two runs stop inside a statement: an unclosed parameter list and an unclosed predicate
  // list.
  EXPECT_FALSE(runGrammar(topicWith("def: f($a, $b")).parsed);
  EXPECT_FALSE(runGrammar(topicWith("predicate<p>: [a b")).parsed);
  // If the failed runs had left collected values behind, g would gain parameters and q items from
  // them, so each must show only its own values.
  const rztest::GrammarRun run = runGrammar(topicWith("def: g() x\npredicate<q>: []\n"));
  ASSERT_TRUE(run.parsed);
  // mid(2) skips the newTopic and LANGUAGE that topicWith's header yields.
  EXPECT_EQ(describeValues(run.instructions.mid(2)), expectedList("definedFunction g | ANSWER \"\" | word x | predicate q"));
}

}  // namespace
