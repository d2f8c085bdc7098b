// Rule trees: filing by type, topic and grammar notifications, deactivation, focus, proposals,
// unloading, grammar counts, dynamic concepts and the statistics text.
#include "RuleFixture.h"

#include "core/rules/ModelRule.h"
#include "core/rules/RuleTree.h"

#include <gtest/gtest.h>
#include <memory>

using namespace RZ::Dialog;
using rztest::RecordingListener;
using Heard = RecordingListener::Heard;

namespace {

/// A tree of the topic "greetings" whose rules it owns, one per type given.
struct TreeFixture {
  // A rule's id is its position in `rules`. Type 4 rules get level 1 and all others level 0. The
  // listeners are added after the rules, and a null grammar listener is accepted.
  explicit TreeFixture(const QList<int>& types) : tree("enu", "greetings") {
    for (int type : types) {
      rules.emplace_back(new ModelRule(int(rules.size()), "greetings", "enu", 0, 0, ruleTypeFromCode(type), type == 4 ? 1 : 0, ModelKind::Standard));
      tree.addRule(rules.back().get());
    }
    tree.addTopicListener(&topic);
    tree.addGrammarListener(&grammar);
    tree.addGrammarListener(nullptr);
  }
  // Because ids follow positions, rule(i) is also the rule with id i.
  ModelRule* rule(int i) { return rules[i].get(); }

  RuleTree tree;
  std::vector<std::unique_ptr<ModelRule>> rules;
  RecordingListener topic;
  RecordingListener grammar;
};

TEST(RuleTreeTest, TriggersSwitchTheTopicOnOnce) {
  TreeFixture f({3, 2, 1});
  // Activating private rules switches the private rule on, but the tree itself stays off and the
  // topic listener is not told.
  f.tree.activate(RuleType::Private);
  EXPECT_FALSE(f.tree.isActive());
  EXPECT_TRUE(f.rule(0)->isActive());
  f.tree.activate(RuleType::Trigger);
  f.tree.activate(RuleType::SuperTrigger);
  EXPECT_TRUE(f.tree.isActive());
  // Activating both trigger kinds tells the topic listener only once, with id -1.
  EXPECT_EQ(f.topic.heard, QList<Heard>{Heard(true, "greetings", -1)});
  EXPECT_TRUE(f.rule(1)->isActive());
  EXPECT_TRUE(f.rule(2)->isActive());
  EXPECT_TRUE(f.grammar.heard.isEmpty());  // no rule has a grammar line
}

// Only trigger and private activation tell the grammar listener, each under its group key.
// Activating sub-rules adds no entry, and deactivating triggers sends an "off" under the trigger
// key.
TEST(RuleTreeTest, GrammarGroupsAreToldWhenTheyHaveLines) {
  TreeFixture f({2, 3, 4});
  f.rule(0)->setGrammar("hello");
  f.rule(1)->setGrammar("secret");
  f.rule(2)->setGrammar("yes");
  f.tree.activate(RuleType::Trigger);
  f.tree.activate(RuleType::Private);
  f.tree.activate(RuleType::SubRule);
  f.tree.deactivateType(RuleType::Trigger);
  EXPECT_EQ(f.grammar.heard, (QList<Heard>{Heard(true, "greetings trig", -1), Heard(true, "greetings priv", -1),
                                            Heard(false, "greetings trig", -1)}));
  // Counted once: a later rule with a line changes nothing.
  TreeFixture g({2});
  // Whether a trigger grammar exists is decided when the rule is added. A line set afterwards does
  // not change it.
  EXPECT_FALSE(g.tree.hasTriggerGrammar());
  g.rule(0)->setGrammar("hello");
  EXPECT_FALSE(g.tree.hasTriggerGrammar());
}

TEST(RuleTreeTest, DeactivateKeepsConceptsAndPassiveTriggers) {
  for (bool passive : {false, true}) {
    // The rule types in order are trigger, private, sub-rule, concept and proposal.
    TreeFixture f({2, 3, 4, 6, 5});
    f.tree.activateAll();
    // The static flag is set only while deactivate runs. When it is set, the trigger and the
    // proposal stay on. Concepts stay on either way, and private rules and sub-rules always go
    // off.
    ModelRule::setPassiveTriggerRules(passive);
    f.tree.deactivate();
    ModelRule::setPassiveTriggerRules(false);
    EXPECT_FALSE(f.tree.isActive());
    EXPECT_EQ(f.topic.heard.last(), Heard(false, "greetings", -1));
    EXPECT_EQ(f.rule(0)->isActive(), passive);
    EXPECT_FALSE(f.rule(1)->isActive());
    EXPECT_FALSE(f.rule(2)->isActive());
    EXPECT_TRUE(f.rule(3)->isActive());
    EXPECT_EQ(f.rule(4)->isActive(), passive);
  }
}

TEST(RuleTreeTest, FocusOpensPrivateRulesAndRaisesPriorities) {
  TreeFixture f({2, 3});
  f.rule(1)->setGrammar("secret");
  // Setting focus a second time does not repeat the activation, so the grammar listener hears only
  // one entry.
  f.tree.setFocus(true);
  f.tree.setFocus(true);
  EXPECT_EQ(f.grammar.heard.size(), 1);  // the activation ran once
  EXPECT_TRUE(f.rule(1)->isActive());
  // Focus adds one to each priority, giving 4 to 5 and 6 to 7. Leaving focus switches the private
  // rule off and brings back the base value.
  EXPECT_EQ(f.rule(0)->getPriority(), 5);
  EXPECT_EQ(f.rule(1)->getPriority(), 7);
  f.tree.setFocus(false);
  EXPECT_FALSE(f.rule(1)->isActive());
  EXPECT_EQ(f.rule(0)->getPriority(), 4);
}

TEST(RuleTreeTest, ProposalsComeOnOnlyWhenNoneIs) {
  TreeFixture f({5, 5});
  f.rule(1)->setActive(true);
  // activateProposals does nothing while any proposal is already on. When none is on, it switches
  // every proposal on.
  f.tree.activateProposals();
  EXPECT_FALSE(f.rule(0)->isActive());
  f.rule(1)->setActive(false);
  f.tree.activateProposals();
  EXPECT_TRUE(f.rule(0)->isActive());
  EXPECT_TRUE(f.rule(1)->isActive());
}

TEST(RuleTreeTest, UnloadEmptiesTheTreeForGood) {
  TreeFixture f({2, 6});
  f.tree.activate(RuleType::Trigger);
  // setRuleLabels reaches every filed rule, including the concept rule.
  f.tree.setRuleLabels("app", "aux");
  EXPECT_EQ(f.rule(1)->getApp(), "app");
  EXPECT_EQ(f.rule(1)->getAuxLabel(), "aux");
  // unload empties every list and switches off even the concept rule. The rules themselves still
  // exist because the fixture owns them.
  f.tree.unload();
  EXPECT_TRUE(f.tree.getAllRules().isEmpty());
  EXPECT_TRUE(f.tree.getRules(RuleType::Trigger).isEmpty());
  EXPECT_FALSE(f.rule(0)->isActive());
  EXPECT_FALSE(f.rule(1)->isActive());
  EXPECT_FALSE(f.rule(0)->isLoaded());
}

TEST(RuleTreeTest, DynamicConceptsAndPronunciations) {
  TreeFixture f({2, 3});
  // Rule 1, a private rule given the super trigger model, is left out of the dynamic concepts, and
  // the null rule is ignored. Only "names" is recorded.
  f.rule(1)->setModel(ModelKind::SuperTrigger);
  f.tree.addDynamicConceptRule(f.rule(0), "names");
  f.tree.addDynamicConceptRule(f.rule(1), "places");
  f.tree.addDynamicConceptRule(nullptr, "nothing");
  EXPECT_EQ(f.tree.getDynamicConceptRules(), QList<Rule*>{f.rule(0)});
  EXPECT_EQ(f.tree.getDynamicConcepts(), QSet<QString>{"names"});
  EXPECT_FALSE(f.tree.hasDynamicGrammar());
  f.tree.addPronunciation("tomato", "t@meIto");
  // A second pronunciation for the same word replaces the first.
  f.tree.addPronunciation("tomato", "t@mAto");
  EXPECT_EQ(f.tree.getPronunciations().value("tomato"), "t@mAto");
}

TEST(RuleTreeTest, Labels) {
  RuleTree tree("enu", "greetings");
  EXPECT_EQ(tree.getTriggerKey(), "greetings trig");
  EXPECT_EQ(tree.getPrivateKey(), "greetings priv");
  EXPECT_EQ(tree.getDynamicKey(), "greetings dyn");
  // Sub-rule key -1 adds no suffix. Any other id adds " r" plus the id.
  EXPECT_EQ(tree.getSubRuleKey(-1), "greetings sub");
  EXPECT_EQ(tree.getSubRuleKey(7), "greetings sub r7");
}

TEST(RuleTreeTest, Statistics) {
  TreeFixture first({2, 2, 4, 6});
  TreeFixture second({2, 1, 3, 5, 5});
  // The fixtures own the trees, so the shared pointers are given a deleter that does nothing.
  auto share = [](RuleTree& tree) { return boost::shared_ptr<RuleTree>(&tree, [](RuleTree*) {}); };
  // Counts are added up over all the trees, and only non-zero kinds are printed. They come in a
  // fixed order: super trigger, trigger, sub-rule, private, proposal. Concept rules are not
  // counted, so a list of concepts alone, or an empty list, gives "".
  EXPECT_EQ(RuleTree::getStatistics({share(first.tree)}),
            "Number of trigger rules (u): 2\nNumber of subrules (u1, u2, etc): 1\n");
  EXPECT_EQ(RuleTree::getStatistics({share(first.tree), share(second.tree)}),
            "Number of super trigger rules (su): 1\nNumber of trigger rules (u): 3\n"
            "Number of subrules (u1, u2, etc): 1\nNumber of private rules (u^private): 1\n"
            "Number of proposal: 2\n");
  EXPECT_EQ(RuleTree::getStatistics({}), "");
  TreeFixture concepts({6, 7});
  EXPECT_EQ(RuleTree::getStatistics({share(concepts.tree)}), "");
}

}  // namespace
