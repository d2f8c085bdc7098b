// Compilation of the rule automata: which rules each model kind's automaton holds, the report of
// rules that accept the empty input, and a second compilation.
#include "model/ScriptModel.h"

#include "core/automata/DFA.h"
#include "core/automata/DfaNode.h"
#include "core/rules/DfaGroup.h"
#include "core/rules/ModelRule.h"
#include "core/rules/RuleManager.h"
#include "model/ModelBuilder.h"
#include "support/LogCapture.h"

#include <QSet>

using namespace RZ::Dialog;

namespace {

/// The ids of every terminal node of the automaton.
QSet<int> rulesOf(const DFA& automaton) {
  QSet<int> ids;
  for (const DfaNode* node : automaton.getSortedNodes()) {
    for (int id : node->getTerminals()) ids.insert(id);
  }
  return ids;
}

const char* const robot =
    "topic: ~robot()\n"
    "language: enu\n"
    "concept:(colour) [red blue]\n"
    "u:(hello robot) hi\n"
    "u:(i like ~colour) me too\n";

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
  loaded.model.compile();
  const boost::shared_ptr<DfaGroup> english = loaded.model.dfaGroups.value("enu");
  ASSERT_TRUE(english);
  // Rule 0 defines the concept, 1 and 2 are triggers, 3 is of the tools kind, 4 is French.
  EXPECT_EQ(rulesOf(english->getDfa(ModelKind::Standard)), QSet<int>({1, 2}));
  EXPECT_EQ(rules.get(3)->getModel(), ModelKind::Tools);
  EXPECT_FALSE(english->getDfa(ModelKind::Tools).getRoot());
  EXPECT_FALSE(english->getDfa(ModelKind::Garbage).getRoot());
  EXPECT_EQ(rulesOf(loaded.model.dfaGroups.value("frf")->getDfa(ModelKind::Standard)), QSet<int>({4}));

  rules.get(2)->unload();
  loaded.model.compile();
  EXPECT_EQ(rulesOf(loaded.model.dfaGroups.value("enu")->getDfa(ModelKind::Standard)), QSet<int>({1}));
}

TEST(Compile, RulesThatMatchTheEmptyStringAreReportedAndKept) {
  rztest::ScriptModel loaded;
  loaded.load("empty_enu.top", "topic: ~empty()\nlanguage: enu\nu:({please}) yes\n");
  rztest::LogCapture log;
  loaded.model.compile();
  const std::string line = "The following rules can match empty strings: \n" +
                           loaded.model.ruleManager->get(0)->toString().toStdString();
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
  EXPECT_EQ(loaded.model.dfaGroups.size(), 2);
  int starts = 0;
  int ends = 0;
  for (const std::string& text : log.texts(ku::log::Level::Info)) {
    starts += text == "Compiling the model...";
    ends += text.rfind("...model compiled (", 0) == 0;
  }
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(rulesOf(loaded.model.dfaGroups.value("enu")->getDfa(ModelKind::Standard)), QSet<int>({1, 2}));
}

TEST(Compile, DisplayShowsTheStandardAutomatonOnceCompiled) {
  rztest::ScriptModel loaded;
  loaded.load("tools_enu.top", "topic: ~one()\nlanguage: enu\nu:(hello) hi\n");
  EXPECT_EQ(loaded.model.display(), "");
  loaded.model.compile();
  EXPECT_EQ(loaded.model.display(), loaded.model.dfaGroups.value("enu")->getDfa(ModelKind::Standard).display());
}

}  // namespace
