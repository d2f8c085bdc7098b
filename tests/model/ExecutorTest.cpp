// How the executor runs instruction lists: what each bound name builds, as behaviour rows, the
// names it ignores, and how a list ends. The names bound are checked against the parser's own list.
#include "model/ModelFixture.h"
#include "parser/InstructionNames.h"

#include <set>
#include <string>

using namespace RZ::Dialog;
using rztest::instruction;

namespace {

/// Runs `instructions` between a topic header and "endTopic"; answers the RZError text ("" when
/// none).
std::string runInTopic(rztest::ModelFixture& model, const QList<Instruction>& instructions) {
  QList<Instruction> list{instruction("newTopic", "t"), instruction("LANGUAGE", "enu")};
  return model.run(list << instructions << instruction("endTopic", "t"));
}

/// The summary of the last rule after `instructions` ran in a fresh model, or the error they raised.
std::string summaryAfter(const QList<Instruction>& instructions) {
  rztest::ModelFixture model;
  const std::string error = runInTopic(model, instructions);
  return error.empty() ? rztest::summary(model).toStdString() : error;
}

/// An answer opened by a trigger, then `instructions`.
QList<Instruction> inAnswer(const QList<Instruction>& instructions) {
  return QList<Instruction>{instruction("TRIGGER", "u:"), instruction("ANSWER", "")} << instructions;
}

TEST(Executor, BindsEveryProducedNameItDoesNotIgnoreAndNoOtherName) {
  rztest::ModelFixture model;
  const QStringList boundList = model.executor.getHandlerNames();
  const std::set<QString> bound(boundList.begin(), boundList.end());
  const std::set<QString> produced(std::begin(InstructionName::Produced), std::end(InstructionName::Produced));
  const std::set<QString> ignored(std::begin(InstructionName::IgnoredByExecutor),
                                  std::end(InstructionName::IgnoredByExecutor));
  const std::set<QString> neverProduced(std::begin(InstructionName::NeverProduced),
                                        std::end(InstructionName::NeverProduced));
  for (const QString& name : produced)
    EXPECT_NE(bound.count(name), ignored.count(name)) << name.toStdString() << " is bound and ignored, or neither";
  for (const QString& name : ignored)
    EXPECT_EQ(produced.count(name), 1u) << name.toStdString() << " is ignored but never produced";
  for (const QString& name : bound)
    EXPECT_NE(produced.count(name), neverProduced.count(name)) << name.toStdString();
  for (const QString& name : neverProduced)
    EXPECT_EQ(bound.count(name), 1u) << name.toStdString() << " is listed as bound but is not";
}

/// One instruction to run, with its value, and the summary expected after it.
struct Row {
  const char* name;
  const char* value;
  const char* expected;
};

// A rule header alone: the rule type and level it starts, with the event of an error or timeout.
const Row ruleRows[] = {
    {"SUPERTRIGGER", "su:", "type 0 level 0 in [] out [] open 0"},
    {"PRIORITYTRIGGER", "su:", "type 1 level 0 in [] out [] open 0"},
    {"TRIGGER", "u:", "type 2 level 0 in [] out [] open 0"},
    {"ROOTDIALOG", "private", "type 3 level 0 in [] out [] open 0"},
    {"SUBDIALOG", "u2:", "type 4 level 2 in [] out [] open 0"},
    {"PROPOSAL", "proposal:", "type 5 level 0 in [] out [] open 0"},
    {"SKIN", "s:", "type 8 level 0 in [] out [] open 0"},
    {"DESCRIPTION", "DESCRIPTION", "type 9 level 0 in [] out [] open 0"},
    {"CASE", "c3:", "type 10 level 3 in [] out [] open 0"},
    {"ERROR", "e1:", "type 10 level 1 in [event:Dialog/CallResult/error] out [] open 0"},
    {"TIMEOUT", "t2:", "type 10 level 2 in [event:Dialog/CallResult/timeout] out [] open 0"},
    {"LEARNING", "l:", "type 12 level 0 in [] out [] open 0"},
};

TEST(Executor, RuleHeadersStartTheirRules) {
  for (const Row& row : ruleRows) {
    EXPECT_EQ(summaryAfter({instruction(row.name, row.value), instruction("ANSWER", "")}), row.expected) << row.name;
  }
}

// A function in an answer, its parameters opened and closed at once: the function it adds, with
// the instruction's value as first argument where the function takes it. The specialised functions
// (enumerations, queries, user information, gotos) list no element in the answer's paths.
const Row functionRows[] = {
    {"GETPROPOSAL", "nextProposal", "out [f6(nextProposal,)] open 0"},
    {"GETSAMEPROPOSAL", "sameProposal", "out [f6(sameProposal,)] open 0"},
    {"GETPREVIOUSPROPOSAL", "previousProposal", "out [f6(previousProposal,)] open 0"},
    {"TRANSLATIONTO", "trToEnglish", "out [f7(trToEnglish,)] open 0"},
    {"TRANSLATIONFROM", "trFromEnglish", "out [f8(trFromEnglish,)] open 0"},
    {"EXIT", "releaseFocus", "out [f9(releaseFocus,)] open 0"},
    {"KEEP", "stayinscope", "out [f43(stayinscope,)] open 0"},
    {"TOPICRANDOM", "TOPICRANDOM", "out [f47(TOPICRANDOM,)] open 0"},
    {"animatedspeech", "^run", "out [f62(^run,)] open 0"},
    {"pCall", "s.m", "out [f63(s.m,)] open 0"},
    {"sCall", "s.m", "out [f64(s.m,)] open 0"},
    {"call", "s.m", "out [f65(s.m,)] open 0"},
    {"MKGENERATE", "generate", "out [f66(generate,)] open 0"},
    {"sparql", "SELECT", "out [] open 0"},
    {"triggerapplication", "triggerapplication", "out [f84(triggerapplication,)] open 0"},
    {"gotoReactivate", "x", "out [f14()] open 0"},
    {"gotoTagList", "x", "out [f15()] open 0"},
    {"gotopic", "x", "out [f16()] open 0"},
    {"link", "x", "out [f17()] open 0"},
    {"ACTIVATE", "x", "out [f20()] open 0"},
    {"DEACTIVATE", "x", "out [f21()] open 0"},
    {"addtoconcept", "x", "out [f22()] open 0"},
    {"enumerate", "x", "out [] open 0"},
    {"size", "x", "out [f1(0)] open 0"},
    {"SCRIPT", "x", "out [f25()] open 0"},
    {"HTML", "x", "out [f26()] open 0"},
    {"clearconcept", "x", "out [f27()] open 0"},
    {"switchfocus", "x", "out [f28()] open 0"},
    {"runbehavior", "x", "out [f29()] open 0"},
    {"background", "x", "out [f30()] open 0"},
    {"isinconcept", "x", "out [f31()] open 0"},
    {"removefromconcept", "x", "out [f32()] open 0"},
    {"STARTPUSH", "x", "out [f44()] open 0"},
    {"STOPPUSH", "x", "out [f45()] open 0"},
    {"PLAY", "x", "out [f49()] open 0"},
    {"topictagreactivate", "x", "out [f51()] open 0"},
    {"NOPICK", "x", "out [f52()] open 0"},
    {"PICK", "x", "out [f53()] open 0"},
    {"NOSTACK", "x", "out [f54()] open 0"},
    {"replace", "x", "out [f55()] open 0"},
    {"addword", "x", "out [f56()] open 0"},
    {"sayTime", "x", "out [f57()] open 0"},
    {"INTERPRET", "x", "out [f58()] open 0"},
    {"deactivatetopic", "x", "out [f60()] open 0"},
    {"deactivatetopicproposal", "x", "out [f61()] open 0"},
    {"addKnowledge", "x", "out [f67()] open 0"},
    {"updateKnowledge", "x", "out [f68()] open 0"},
    {"queryKnowledge", "x", "out [] open 0"},
    {"containsKnowledge", "x", "out [] open 0"},
    {"removeKnowledge", "x", "out [f72()] open 0"},
    {"requiredInfos", "x", "out [] open 0"},
    {"break", "x", "out [f75()] open 0"},
    {"context", "x", "out [f78()] open 0"},
    {"setUserInfo", "x", "out [f80()] open 0"},
    {"getUserInfo", "x", "out [] open 0"},
    {"hasUserInfo", "x", "out [] open 0"},
    {"removeUserInfo", "x", "out [f83()] open 0"},
    {"learnBehavior", "x", "out [f85()] open 0"},
    {"WIKI", "WIKI", "out [] open 0"},  // a look-up needs a data manager: no path without one
    {"gotoProposal", "x", "out [] open 0"},
    {"gotoRandom", "x", "out [] open 0"},
    {"topictag", "x", "out [] open 0"},
};

/// Runs each row's instruction in an answer, followed by `after`, and compares what the answer holds.
template <std::size_t N>
void expectAnswers(const Row (&rows)[N], const QList<Instruction>& after) {
  for (const Row& row : rows) {
    const QList<Instruction> answer = QList<Instruction>{instruction(row.name, row.value)} << after;
    EXPECT_EQ(summaryAfter(inAnswer(answer)), std::string("type 2 level 0 in [] ") + row.expected) << row.name;
  }
}

TEST(Executor, FunctionInstructionsAddTheirFunctions) {
  expectAnswers(functionRows, {instruction("PARAMETERBEGIN", "("), instruction("PARAMETEREND", ")")});
}

// Other single instructions in an answer.
const Row answerRows[] = {
    {"IN", "x", "out [in:x] open 0"},
    {"OUT", "x", "out [f11(x)] open 1"},
    {"ID", "greet", "out [greet] open 0"},
};

TEST(Executor, AnswerInstructionsAddTheirElements) { expectAnswers(answerRows, {}); }

// Assignments with the value "b": the assignment function, the variable's whole name first.
const Row assignmentRows[] = {
    {"affectation", "a", "out [f34(a,b)] open 0"},
    {"affectationpref", "p/a", "out [f34(p/a,b)] open 0"},
};

TEST(Executor, AssignmentsAddTheirFunctions) {
  expectAnswers(assignmentRows, {instruction("word", "b"), instruction("flagaffectation", "flagaffectation")});
}

struct KindRow {
  const char* name;
  ElementKind kind;  // of the one element the instruction adds to the pattern
};

const KindRow kindRows[] = {
    {"word", ElementKind::Word},         {"event", ElementKind::Event},
    {"WILDCARD", ElementKind::Open},     {"tts", ElementKind::AnimatedSpeech},
    {"LESSPRIORITY", ElementKind::Priority}, {"EXACT", ElementKind::Exact},
    {"EMPTY", ElementKind::Empty},
};

TEST(Executor, ElementInstructionsAddAnElementOfTheirKindToThePattern) {
  for (const KindRow& row : kindRows) {
    SCOPED_TRACE(row.name);
    rztest::ModelFixture model;
    ASSERT_EQ(runInTopic(model, {instruction("TRIGGER", "u:"), instruction(row.name, "x"), instruction("ANSWER", "")}), "");
    QList<QList<DlgElement*>> input;
    model.rules->getLastRule()->getInputPaths(input);
    ASSERT_EQ(input.size(), 1);
    ASSERT_EQ(input[0].size(), 1);
    EXPECT_TRUE(input[0][0]->isType(row.kind));
  }
}

struct ModelRow {
  const char* name;
  ModelKind model;  // of the rules that follow
};

const ModelRow modelRows[] = {
    {"GARBAGE", ModelKind::Garbage},       {"fallback", ModelKind::Fallback},
    {"RECOVER", ModelKind::Recover},       {"TOOLS", ModelKind::Tools},
    {"preprocess", ModelKind::Preprocess}, {"postprocess", ModelKind::Postprocess},
    {"preprocessreplace", ModelKind::PreprocessReplace}, {"INTERRUPTION", ModelKind::Interruption},
};

TEST(Executor, ModelKindNamesSetTheModelOfTheRulesThatFollow) {
  for (const ModelRow& row : modelRows) {
    SCOPED_TRACE(row.name);
    rztest::ModelFixture model;
    ASSERT_EQ(runInTopic(model, {instruction(row.name, row.name), instruction("TRIGGER", "u:")}), "");
    EXPECT_EQ(model.rules->getLastRule()->getModel(), row.model);
  }
}

TEST(Executor, RebuildingTheTableKeepsItsBindings) {
  rztest::ModelFixture model;
  const QStringList before = model.executor.getHandlerNames();
  model.executor.initHandlers();
  EXPECT_EQ(model.executor.getHandlerNames(), before);
  ASSERT_EQ(runInTopic(model, {instruction("SUBDIALOG", "u2:"), instruction("word", "yes"), instruction("ANSWER", "")}), "");
  EXPECT_EQ(rztest::summary(model).toStdString(), "type 4 level 2 in [yes] out [] open 0");
}

// Names shared by many instructions, as the parser makes them, and names made one by one reach
// the same handlers, before and after the table is rebuilt; an unbound name stays unbound.
TEST(Executor, SharedAndSeparateNamesReachTheSameHandlers) {
  const QString shared = QString::fromLatin1("word");
  const QString unbound = QString::fromLatin1("Word");
  const auto word = [](const QString& name, const QString& text) { return Instruction(name, text, -1, -1); };
  rztest::ModelFixture model;
  ASSERT_EQ(runInTopic(model, {instruction("TRIGGER", "u:"), word(shared, "a"), word(QString::fromLatin1("word"), "b"),
                               word(unbound, "lost"), word(shared, "c"), instruction("ANSWER", "")}),
            "");
  EXPECT_EQ(rztest::summary(model).toStdString(), "type 2 level 0 in [a b c] out [] open 0");
  model.executor.initHandlers();
  ASSERT_EQ(runInTopic(model, {instruction("TRIGGER", "u:"), word(shared, "d"), word(unbound, "lost"),
                               word(QString::fromLatin1("word"), "e"), instruction("ANSWER", "")}),
            "");
  EXPECT_EQ(rztest::summary(model).toStdString(), "type 2 level 0 in [d e] out [] open 0");
}

TEST(Executor, UnboundAndWrongCaseNamesChangeNothing) {
  for (const char* name : {"OVERLOAD", "INCLUDE", "smalltalk", "nopick", "rand", "repeat", "nostack", "proposal",
                           "trigger", "Word", ""}) {
    SCOPED_TRACE(name);
    rztest::ModelFixture model;
    EXPECT_EQ(model.run({rztest::instruction("newTopic", "t"), rztest::instruction("LANGUAGE", "enu"),
                         rztest::instruction("TRIGGER", "u:"), rztest::instruction(name, "hello")}),
              "");
    EXPECT_EQ(model.elements->getElementCount(), 0);
    EXPECT_EQ(model.rules->getCount(), 1);
  }
}

TEST(Executor, EmptyListOnlyLeavesTheTokenizerInRunMode) {
  rztest::ModelFixture model;
  model.tokenizer->setSingleTokenMode();
  model.executor.execute(model.builder, {});
  EXPECT_EQ(model.tokenizer->getMode(), TokenizerMode::Run);
  EXPECT_EQ(model.rules->getCount(), 0);
}

TEST(Executor, AnErrorStopsTheListWhereItIsRaised) {
  rztest::ModelFixture model;
  const std::string error = model.run({rztest::instruction("newTopic", "t"), rztest::instruction("LANGUAGE", "enu"),
                                       rztest::instruction("wordConcept", "missing"),
                                       rztest::instruction("TRIGGER", "u:")});
  EXPECT_NE(error.find("Cannot find concept missing in language enu"), std::string::npos);
  EXPECT_EQ(model.builder->getTopic(), "t");
  EXPECT_NE(model.rules->getTree("enu", "t"), nullptr);
  EXPECT_EQ(model.rules->getCount(), 0);
  EXPECT_EQ(model.tokenizer->getMode(), TokenizerMode::Word);
}

}  // namespace
