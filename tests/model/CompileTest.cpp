// Compilation of the rule automata: which rules each model kind's automaton holds, the report of
// rules that accept the empty input, and a second compilation.
#include "model/ScriptModel.h"

#include "core/automata/DFA.h"
#include "core/automata/DfaBuilder.h"
#include "core/automata/DfaNode.h"
#include "core/rules/DfaGroup.h"
#include "core/rules/MatchingResult.h"
#include "core/rules/ModelRule.h"
#include "core/rules/RuleManager.h"
#include "model/ModelBuilder.h"
#include "support/LogCapture.h"

#include <QSet>

#include <string>

using namespace RZ::Dialog;

namespace {

/// The ids of every terminal node of the automaton.
QSet<int> rulesOf(const DFA& automaton) {
  QSet<int> ids;
  // Gathers the terminal rule ids of every node into a set, so a rule that ends on several nodes
  // counts once; an automaton without nodes gives an empty set.
  for (const DfaNode* node : automaton.getSortedNodes()) {
    for (int id : node->getTerminals()) ids.insert(id);
  }
  return ids;
}

/// Sets the default determinisation budget for the life of the guard (models made meanwhile take it).
struct BudgetGuard {
  // Only models built while the guard lives take this budget. The destructor restores
  // DfaBuilder::StateBudget, not whatever budget was set before the guard.
  explicit BudgetGuard(std::size_t states) { DfaBuilder::setDefaultBudget(states); }
  ~BudgetGuard() { DfaBuilder::setDefaultBudget(DfaBuilder::StateBudget); }
};

/// A rule whose automaton has about 2^11 states: ten optional choices, a, then ten choices.
std::string wideRule() {
  std::string pattern;
  // Each "{[a b]}" is an optional choice between a and b, so the automaton must track which of the
  // ten optional slots the input has used; the states grow roughly by doubling.
  for (int i = 0; i < 10; ++i) pattern += "{[a b]} ";
  pattern += "a";
  for (int i = 0; i < 10; ++i) pattern += " [a b]";
  // Wraps the pattern as one trigger whose answer is "r", so it is the only rule line after the
  // topic and language lines.
  return "u:(" + pattern + ") r\n";
}

/// "w<first> w<first+1> ..." for `count` words.
std::string wordsFrom(int first, int count) {
  std::string words;
  // Only the first word lacks a leading blank: wordsFrom(100, 3) gives "w100 w101 w102".
  for (int i = first; i < first + count; ++i) words += (i > first ? " w" : "w") + std::to_string(i);
  return words;
}

// The concept line comes before the two triggers, so in load order the concept gets id 0 and the
// triggers ids 1 and 2.
const char* const robot =
    "topic: ~robot()\n"
    "language: enu\n"
    "concept:(colour) [red blue]\n"
    "u:(hello robot) hi\n"
    "u:(i like ~colour) me too\n";

// The "^tools" part of the topic statement puts this topic's trigger in the Tools model kind; it
// is the third script loaded in the first test, so its rule gets id 3.
const char* const tools =
    "topic: ~tools ^tools ()\n"
    "language: enu\n"
    "u:(open the tools) ok\n";

const char* const french =
    "topic: ~robot()\n"
    "language: frf\n"
    "u:(bonjour robot) salut\n";

TEST(Compile, EachKindHoldsItsLoadedRulesOfTheLanguage) {
  rztest::ScriptModel loaded;
  loaded.load("robot_enu.top", robot);
  loaded.load("tools_enu.top", tools);
  loaded.load("robot_frf.top", french);
  RuleManager& rules = *loaded.model.ruleManager;
  // Compilation builds one DfaGroup per language, each holding one automaton per model kind.
  loaded.model.compile();
  const boost::shared_ptr<DfaGroup> english = loaded.model.dfaGroups.value("enu");
  ASSERT_TRUE(english);
  // Rule 0 defines the concept, 1 and 2 are triggers, 3 is of the tools kind, 4 is French.
  EXPECT_EQ(rulesOf(english->getDfa(ModelKind::Standard)), QSet<int>({1, 2}));
  EXPECT_EQ(rules.get(3)->getModel(), ModelKind::Tools);
  // Besides Standard, the group's Tools and Garbage automata are left without a root in this
  // compilation.
  EXPECT_FALSE(english->getDfa(ModelKind::Tools).getRoot());
  EXPECT_FALSE(english->getDfa(ModelKind::Garbage).getRoot());
  EXPECT_EQ(rulesOf(loaded.model.dfaGroups.value("frf")->getDfa(ModelKind::Standard)), QSet<int>({4}));

  // After an unload, a fresh compile() drops the rule from its automaton; the first automaton
  // keeps no stale copy of rule 2.
  rules.get(2)->unload();
  loaded.model.compile();
  EXPECT_EQ(rulesOf(loaded.model.dfaGroups.value("enu")->getDfa(ModelKind::Standard)), QSet<int>({1}));
}

TEST(Compile, RulesThatMatchTheEmptyStringAreReportedAndKept) {
  rztest::ScriptModel loaded;
  // "{please}" makes the only word optional, so the trigger accepts the empty input.
  loaded.load("empty_enu.top", "topic: ~empty()\nlanguage: enu\nu:({please}) yes\n");
  rztest::LogCapture log;
  loaded.model.compile();
  const std::string line = "The following rules can match empty strings: \n" +
                           loaded.model.ruleManager->get(0)->toString().toStdString();
  // The whole report is one Error-level entry: a header line followed by the rule's text. The rule
  // still enters the automaton.
  EXPECT_EQ(log.texts(ku::log::Level::Error), std::vector<std::string>{line});
  EXPECT_EQ(rulesOf(loaded.model.dfaGroups.value("enu")->getDfa(ModelKind::Standard)), QSet<int>({0}));
}

TEST(Compile, ASecondCompilationLeavesOneGroupPerLanguage) {
  rztest::ScriptModel loaded;
  loaded.load("robot_enu.top", robot);
  loaded.load("robot_frf.top", french);
  rztest::LogCapture log;
  loaded.model.compile();
  loaded.model.compile();
  // A second compilation replaces the groups instead of adding to them, leaving one each for enu
  // and frf.
  EXPECT_EQ(loaded.model.dfaGroups.size(), 2);
  int starts = 0;
  int ends = 0;
  for (const std::string& text : log.texts(ku::log::Level::Info)) {
    starts += text == "Compiling the model...";
    // rfind with a start position of 0 is a prefix test: it only looks for the text at position 0.
    ends += text.rfind("...model compiled (", 0) == 0;
  }
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(rulesOf(loaded.model.dfaGroups.value("enu")->getDfa(ModelKind::Standard)), QSet<int>({1, 2}));
}

TEST(Compile, DisplayShowsTheStandardAutomatonOnceCompiled) {
  rztest::ScriptModel loaded;
  loaded.load("tools_enu.top", "topic: ~one()\nlanguage: enu\nu:(hello) hi\n");
  // Before any compilation there is no automaton to show, and display() answers an empty string.
  EXPECT_EQ(loaded.model.display(), "");
  loaded.model.compile();
  EXPECT_EQ(loaded.model.display(), loaded.model.dfaGroups.value("enu")->getDfa(ModelKind::Standard).display());
}

TEST(Compile, ARulePastTheBudgetAloneIsLeftOutAndTheOthersOfItsKindCompiled) {
  const struct {
    const char* name;
    const char* header;  // the topic statement's kind part
    ModelKind kind;
  } cases[] = {{"standard", "", ModelKind::Standard}, {"fallback", "^fallback ", ModelKind::Fallback}};
  for (const auto& c : cases) {
    // A budget of 1000 states is below the wide rule's roughly 2^11 states, so that rule passes
    // the budget on its own.
    BudgetGuard budget(1000);
    rztest::ScriptModel loaded;
    // The wide topic is loaded first so its rule gets id 0 and the hello trigger id 1.
    loaded.load("wide_enu.top", std::string("topic: ~wide ") + c.header + "()\nlanguage: enu\n" + wideRule());
    loaded.load("hello_enu.top", std::string("topic: ~hello ") + c.header + "()\nlanguage: enu\nu:(hello robot) hi\n");
    rztest::LogCapture log;
    loaded.model.compile();
    const ModelRule* wide = loaded.model.ruleManager->get(0);
    const QString message = "Leaving " + wide->toString() +
                            " out of the compiled automata: its automaton, alone, " + DfaBuilder::describeOverBudget(1000);
    EXPECT_EQ(log.texts(ku::log::Level::Error), std::vector<std::string>{message.toStdString()}) << c.name;
    EXPECT_EQ(loaded.model.modelBuilder->getSkippedRules(), (QMap<int, QString>{{0, message}})) << c.name;
    EXPECT_TRUE(message.contains("topic:wide lang:enu line:3")) << message.toStdString();
    // The skipped rule does not block matching: the other rule of the same kind still answers.
    EXPECT_EQ(loaded.model.match("hello robot", "enu", c.kind, 0, 0.0f)->getRuleId(), 1) << c.name;
    EXPECT_EQ(rulesOf(loaded.model.dfaGroups.value("enu")->getDfa(c.kind)), QSet<int>({1})) << c.name;
  }
}

TEST(Compile, RulesThatFitAloneButNotJoinedLoseTheLargestUntilTheOthersFit) {
  // Alone the rules have 13, 9, 9, 9 and 9 states; joined 45, past the budget of 40; without the
  // first, 33.
  BudgetGuard budget(40);
  rztest::ScriptModel loaded;
  // A chain of 12 words takes 13 states (a start plus one per word), and each 8-word rule takes 9.
  // Joined, they share only the start: 1 + 12 + 4 × 8 = 45.
  std::string script = "topic: ~words()\nlanguage: enu\nu:(" + wordsFrom(0, 12) + ") ok\n";
  // The word ranges start at 100, 200, 300 and 400, so no two rules share a word beyond the start
  // state.
  for (int rule = 0; rule < 4; ++rule) script += "u:(" + wordsFrom(100 * (rule + 1), 8) + ") ok\n";
  loaded.load("words_enu.top", script);
  rztest::LogCapture log;
  loaded.model.compile();
  const QMap<int, QString> skipped = loaded.model.modelBuilder->getSkippedRules();
  // Only the largest rule is dropped: the remaining four come to 1 + 4 × 8 = 33 states, within 40.
  ASSERT_EQ(skipped.keys(), QList<int>({0}));
  EXPECT_TRUE(skipped[0].endsWith("its automaton, joined with the other rules of its language and model kind, " +
                                  DfaBuilder::describeOverBudget(40)))
      << skipped[0].toStdString();
  EXPECT_EQ(log.texts(ku::log::Level::Error), std::vector<std::string>{skipped[0].toStdString()});
  EXPECT_EQ(rulesOf(loaded.model.dfaGroups.value("enu")->getDfa(ModelKind::Standard)), QSet<int>({1, 2, 3, 4}));
  // The words w200 to w207 belong to the second eight-word rule, which has id 2.
  EXPECT_EQ(loaded.model.match(QString::fromStdString(wordsFrom(200, 8)), "enu", ModelKind::Standard, 0, 0.0f)->getRuleId(), 2);
}

TEST(Compile, ASecondCompilationReportsOnlyItsOwnSkippedRules) {
  // Built before the guard, this model keeps the default budget even though the inner block lowers
  // it.
  rztest::ScriptModel loaded;
  {
    BudgetGuard budget(1000);
    // Made while the budget is 1000, this model leaves the wide rule out.
    rztest::ScriptModel small;
    small.load("wide_enu.top", "topic: ~wide()\nlanguage: enu\n" + wideRule());
    small.model.compile();
    EXPECT_EQ(small.model.modelBuilder->getSkippedRules().keys(), QList<int>({0}));
    small.model.ruleManager->get(0)->unload();
    small.model.compile();
    // Once the wide rule is unloaded, recompiling clears the skipped list instead of carrying the
    // earlier report forward.
    EXPECT_TRUE(small.model.modelBuilder->getSkippedRules().isEmpty());
  }
  loaded.load("wide_enu.top", "topic: ~wide()\nlanguage: enu\n" + wideRule());
  loaded.model.compile();  // the default budget holds it
  EXPECT_TRUE(loaded.model.modelBuilder->getSkippedRules().isEmpty());
  EXPECT_EQ(rulesOf(loaded.model.dfaGroups.value("enu")->getDfa(ModelKind::Standard)), QSet<int>({0}));
}

}  // namespace
