// The scope: opening sub-rules, clearing and keeping at depth 0, silencing into the archive and
// dropping at depth 1, and what the listeners hear.
#include "RuleFixture.h"

#include "core/rules/ModelRule.h"
#include "core/rules/RuleManager.h"
#include "core/rules/Scope.h"

#include <gtest/gtest.h>

using namespace RZ::Dialog;
using rztest::RecordingListener;
using Heard = RecordingListener::Heard;

namespace {

/// Top rules A, B, C with sub-rules A1, A2, B1, C1; A1 has its own sub-rule A11. Every rule
/// reports to one listener.
class ScopeTest : public ::testing::Test {
protected:
  void SetUp() override {
    manager.newTopic("enu", "t");
    a = top();
    a1 = sub(1);
    a11 = sub(2);
    a2 = sub(1);
    b = top();
    b1 = sub(1);
    c = top();
    c1 = sub(1);
  }
  void TearDown() override { Scope::setDepth(0); }

  ModelRule* top() { return listened(manager.createRule(0, 0, RuleType::Trigger, 0, ModelKind::Standard)); }
  ModelRule* sub(int level) { return listened(manager.createRule(0, 0, RuleType::SubRule, level, ModelKind::Standard)); }
  ModelRule* listened(ModelRule* rule) {
    rule->addActivationListener(&listener);
    return rule;
  }
  static QList<bool> states(const QList<ModelRule*>& rules) {
    QList<bool> result;
    for (const ModelRule* rule : rules) result.append(rule->isActive());
    return result;
  }

  RuleManager manager;
  RecordingListener listener;
  ModelRule *a, *a1, *a11, *a2, *b, *b1, *c, *c1;
};

TEST_F(ScopeTest, DepthZeroReplacesTheOpenSubRules) {
  EXPECT_TRUE(manager.updateScope(a->getId()));
  EXPECT_EQ(states({a1, a2, b1}), (QList<bool>{true, true, false}));
  QStringList sentences;
  manager.getScopeSentences(sentences, 3);  // the sub-rules have no pattern
  EXPECT_TRUE(sentences.isEmpty());
  EXPECT_TRUE(manager.updateScope(b->getId()));
  EXPECT_EQ(states({a1, a2, b1}), (QList<bool>{false, false, true}));
  // A rule without sub-rules answers false and still clears the old scope.
  EXPECT_FALSE(manager.updateScope(c1->getId()));
  EXPECT_FALSE(b1->isActive());
}

TEST_F(ScopeTest, DepthZeroKeep) {
  manager.updateScope(a->getId());
  manager.keepScope();
  manager.updateScope(b->getId());
  EXPECT_EQ(states({a1, a2, b1}), (QList<bool>{true, true, true}));
  manager.updateScope(c->getId());  // the keep was used up
  EXPECT_EQ(states({a1, a2, b1, c1}), (QList<bool>{false, false, false, true}));

  manager.keepScope();
  manager.clearScope();
  EXPECT_TRUE(c1->isActive());
  manager.clearScope();
  EXPECT_FALSE(c1->isActive());
}

TEST_F(ScopeTest, MatchingAnOpenSubRuleClosesItsSiblings) {
  for (int depth : {0, 1}) {
    Scope::setDepth(depth);
    manager.updateScope(a->getId());
    manager.updateScope(a1->getId());
    EXPECT_EQ(states({a1, a2, a11}), (QList<bool>{false, false, true})) << depth;
    manager.clearScope();
    EXPECT_FALSE(a11->isActive());
  }
}

TEST_F(ScopeTest, DepthOneSilencesThenDrops) {
  Scope::setDepth(1);
  manager.updateScope(a->getId());
  listener.heard.clear();
  manager.updateScope(b->getId());
  EXPECT_EQ(states({a1, a2, b1}), (QList<bool>{true, true, true}));
  EXPECT_EQ(a1->getPriority(), 0);
  EXPECT_EQ(a2->getPriority(), 0);
  EXPECT_EQ(b1->getPriority(), 8);
  EXPECT_TRUE(listener.heard.contains(Heard(false, a1->getActivationLabel(), a1->getId())));
  EXPECT_TRUE(listener.heard.contains(Heard(false, a2->getActivationLabel(), a2->getId())));
  EXPECT_EQ(manager.getActivationStates().value(a1->getId()), false);

  manager.updateScope(c->getId());  // {A1, A2} dropped, {B1} archived
  EXPECT_EQ(states({a1, a2, b1, c1}), (QList<bool>{false, false, true, true}));
  EXPECT_EQ(b1->getPriority(), 0);
  manager.clearScope();
  EXPECT_EQ(states({b1, c1}), (QList<bool>{false, false}));
}

TEST_F(ScopeTest, DepthOneMatchInTheArchiveDropsItsSet) {
  Scope::setDepth(1);
  manager.updateScope(a->getId());
  manager.updateScope(b->getId());  // {A1, A2} archived
  manager.updateScope(a1->getId());  // {B1} archived in its place
  EXPECT_EQ(states({a1, a2, a11, b1}), (QList<bool>{false, false, true, true}));
  EXPECT_EQ(b1->getPriority(), 0);
}

// A silenced sub-rule that the scope opens again gets its priority back and is announced as on,
// so the listeners (and the manager's record) no longer hold it as off; it has left the archive,
// so dropping that older set later does not switch the open rule off.
TEST_F(ScopeTest, SilencedRuleOpenedAgainIsAnnouncedOn) {
  Scope::setDepth(2);
  manager.updateScope(a->getId());
  manager.updateScope(b->getId());  // {A1, A2} silenced
  listener.heard.clear();
  manager.updateScope(a->getId());  // {B1} silenced, A1 and A2 open again
  EXPECT_EQ(a1->getPriority(), 8);
  EXPECT_TRUE(listener.heard.contains(Heard(true, a1->getActivationLabel(), a1->getId())));
  EXPECT_TRUE(listener.heard.contains(Heard(true, a2->getActivationLabel(), a2->getId())));
  EXPECT_EQ(manager.getActivationStates().value(a1->getId()), true);
  manager.updateScope(c->getId());  // {A1, A2} silenced again, {B1} still archived
  manager.updateScope(b->getId());  // B opens B1 again; the archive holds {A1, A2} only
  EXPECT_EQ(states({a1, a2, b1}), (QList<bool>{true, true, true}));
  EXPECT_EQ(b1->getPriority(), 8);
}

TEST_F(ScopeTest, NegativeDepthCountsAsZero) {
  Scope::setDepth(-3);
  EXPECT_EQ(Scope::getDepth(), 0);
  manager.updateScope(a->getId());
  manager.updateScope(b->getId());
  EXPECT_FALSE(a1->isActive());
}

}  // namespace
