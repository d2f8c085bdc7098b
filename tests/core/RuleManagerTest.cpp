// The rule manager: numbering, out-of-range ids, hierarchy across levels and topics, trees by
// language and topic, activation records, scope forwarding, node registration; DFA groups.
#include "RuleFixture.h"
#include "support/LogCapture.h"

#include "core/automata/DfaNode.h"
#include "core/rules/DfaGroup.h"
#include "core/rules/ModelRule.h"
#include "core/rules/RuleManager.h"
#include "core/rules/RuleTree.h"

#include <gtest/gtest.h>

using namespace RZ::Dialog;

namespace {

TEST(RuleManagerTest, NumbersRulesAndRefusesForeignIds) {
  RuleManager manager;
  EXPECT_EQ(manager.getLastRule(), nullptr);
  manager.newTopic("enu", "greetings");
  // Ids count from 0 in the order of creation, whatever the line number passed (10, 11, 12), and
  // each rule keeps its line, topic and language.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(manager.createRule(0, 10 + i, RuleType::Trigger, 0, ModelKind::Standard)->getId(), i);
  EXPECT_EQ(manager.getCount(), 3);
  EXPECT_EQ(manager.getLastRule(), manager.get(2));
  EXPECT_EQ(manager.getRules().size(), 3);
  EXPECT_EQ(manager.get(1)->getTopic(), "greetings");
  EXPECT_EQ(manager.get(1)->getLanguage(), "enu");
  EXPECT_EQ(manager.get(1)->getLine(), 11);
  // An id past the last rule, or a negative one, gives null with two error lines naming the
  // accepted range, and updateScope refuses it too.
  for (int id : {3, -1}) {
    rztest::LogCapture log;
    EXPECT_EQ(manager.get(id), nullptr);
    EXPECT_EQ(log.texts(ku::log::Level::Error),
              (std::vector<std::string>{"You are trying to get the rule " + std::to_string(id),
                                        "The range of accepted rules in this model is [0, 2]"}));
    EXPECT_FALSE(manager.updateScope(id));
  }
  // Registering a node under an unknown id logs nothing.
  rztest::LogCapture quiet;
  manager.addDfaNode(3, nullptr);
  EXPECT_TRUE(quiet.records().empty());
}

TEST(RuleManagerTest, SubRulesHangUnderTheLastRuleOneLevelUp) {
  RuleManager manager;
  manager.newTopic("enu", "t");
  ModelRule* u = manager.createRule(0, 1, RuleType::Trigger, 0, ModelKind::Standard);
  ModelRule* firstU1 = manager.createRule(0, 2, RuleType::SubRule, 1, ModelKind::Standard);
  ModelRule* u2 = manager.createRule(0, 3, RuleType::SubRule, 2, ModelKind::Standard);
  ModelRule* secondU1 = manager.createRule(0, 4, RuleType::SubRule, 1, ModelKind::Standard);
  ModelRule* deep = manager.createRule(0, 5, RuleType::SubRule, 3, ModelKind::Standard);  // skips a level: hangs under the top
  EXPECT_EQ(u->getParentId(), -1);
  EXPECT_EQ(firstU1->getParentId(), u->getId());
  EXPECT_EQ(u2->getParentId(), firstU1->getId());
  EXPECT_EQ(secondU1->getParentId(), u->getId());
  // deep, at level 3, hangs under secondU1, the latest rule, and not under u2, which belongs to
  // the branch that secondU1 closed.
  EXPECT_EQ(deep->getParentId(), secondU1->getId());
  // Only direct children are listed, in creation order.
  EXPECT_EQ(u->getSubRules(), (QList<ModelRule*>{firstU1, secondU1}));

  ModelRule* super = manager.createRule(0, 6, RuleType::SuperTriggerModel, 0, ModelKind::SuperTrigger);
  ModelRule* under = manager.createRule(0, 7, RuleType::SubRule, 1, ModelKind::Standard);
  // A level-1 sub-rule after a super-trigger rule hangs under it and takes model code 7, although
  // it was created as Standard.
  EXPECT_EQ(under->getParentId(), super->getId());
  EXPECT_EQ(toCode(under->getModel()), 7);
}

// A new topic starts a new hierarchy: its first sub-rule, met before any top rule, hangs under
// nothing rather than under the previous topic's last rule.
TEST(RuleManagerTest, NewTopicStartsANewHierarchy) {
  RuleManager manager;
  manager.newTopic("enu", "first");
  ModelRule* previous = manager.createRule(0, 1, RuleType::Trigger, 0, ModelKind::SuperTrigger);
  manager.newTopic("enu", "second");
  ModelRule* orphan = manager.createRule(0, 1, RuleType::SubRule, 1, ModelKind::Standard);
  EXPECT_EQ(orphan->getParentId(), -1);
  // The orphan's model code is 4, not the 7 that a sub-rule of the super-trigger rule would get.
  EXPECT_EQ(toCode(orphan->getModel()), 4);
  EXPECT_FALSE(previous->hasSubRules());
  ModelRule* top = manager.createRule(0, 2, RuleType::Trigger, 0, ModelKind::Standard);
  EXPECT_EQ(manager.createRule(0, 3, RuleType::SubRule, 1, ModelKind::Standard)->getParentId(), top->getId());
}

TEST(RuleManagerTest, TreesByLanguageAndTopic) {
  RuleManager manager;
  // Before any topic exists there is still a current tree, and its name is empty.
  EXPECT_EQ(manager.getCurrentTree()->getName(), "");
  EXPECT_TRUE(manager.getLanguages().isEmpty());
  for (const char* topic : {"b", "a", "c"}) {
    manager.newTopic("enu", topic);
    manager.createRule(0, 0, RuleType::Trigger, 0, ModelKind::Standard);
  }
  manager.newTopic("frf", "z");
  manager.createRule(0, 0, RuleType::Concept, 0, ModelKind::Standard);
  QStringList names;
  for (const auto& tree : manager.getTrees("enu")) names.append(tree->getName());
  // Trees are listed by name, not in the order their topics were opened, so "a", opened second,
  // holds rule 1.
  EXPECT_EQ(names, (QStringList{"a", "b", "c"}));
  EXPECT_EQ(manager.getTree("enu", "a")->getRules(RuleType::Trigger).first()->getId(), 1);
  EXPECT_EQ(manager.getTree("enu", "missing"), nullptr);
  EXPECT_EQ(manager.getTree("jpj", "a"), nullptr);
  EXPECT_TRUE(manager.getTrees("jpj").isEmpty());
  EXPECT_EQ(manager.getLanguages().size(), 2);
  QList<ModelRule*> french;
  manager.getRulesOfLanguage("frf", french);
  // Rule 3 is the only rule in "frf", the concept of topic z.
  EXPECT_EQ(french, QList<ModelRule*>{manager.get(3)});

  const auto replaced = manager.getTree("enu", "b");
  // Opening an existing topic replaces its tree with a new one and makes that tree current.
  manager.newTopic("enu", "b");
  EXPECT_NE(manager.getTree("enu", "b"), replaced);
  EXPECT_EQ(manager.getCurrentTree(), manager.getTree("enu", "b"));
}

TEST(RuleManagerTest, RecordsAnnouncedStates) {
  RuleManager manager;
  manager.newTopic("enu", "t");
  ModelRule* concept = manager.createRule(0, 0, RuleType::Concept, 0, ModelKind::Standard);
  ModelRule* trigger = manager.createRule(0, 0, RuleType::Trigger, 0, ModelKind::Standard);
  // A concept rule is recorded as active when it is created; a trigger has no record until its
  // state is announced.
  EXPECT_EQ(manager.getActivationStates(), (QHash<int, bool>{{concept->getId(), true}}));
  trigger->setActive(true);
  trigger->setActive(false);
  EXPECT_EQ(manager.getActivationStates().value(trigger->getId(), true), false);
  // The check for contains is needed because value() with a default of true could not tell a
  // recorded false from a missing entry.
  EXPECT_TRUE(manager.getActivationStates().contains(trigger->getId()));
}

TEST(RuleManagerTest, ActivationReachesDfaGroupsAndNodes) {
  RuleManager manager;
  manager.newTopic("enu", "t");
  DfaGroup group;
  ModelRule* first = manager.createRule(0, 0, RuleType::Trigger, 0, ModelKind::Standard);
  ModelRule* second = manager.createRule(0, 0, RuleType::Trigger, 0, ModelKind::Standard);
  first->addActivationListener(&group);
  second->addActivationListener(&group);
  DfaNode node;
  manager.addDfaNode(first->getId(), &node);
  // The group stays active while any rule listening to it is active, but the node follows only the
  // rule it was registered under.
  EXPECT_FALSE(group.isActive());
  first->setActive(true);
  second->setActive(true);
  EXPECT_TRUE(group.isActive());
  EXPECT_TRUE(node.isActive());
  first->setActive(false);
  EXPECT_TRUE(group.isActive());
  EXPECT_FALSE(node.isActive());
  second->setActive(false);
  EXPECT_FALSE(group.isActive());
  // Once the nodes are cleared, activation no longer reaches the node.
  manager.clearDfaNodes();
  first->setActive(true);
  EXPECT_FALSE(node.isActive());
}

TEST(RuleManagerTest, DfaGroupTable) {
  DfaGroup group;
  EXPECT_EQ(group.getDfa(ModelKind::Standard).getRoot(), nullptr);
  DfaNode* root = new DfaNode();
  root->addLink(nullptr, new DfaNode(QList<int>{0}));
  group.setDfa(ModelKind::Standard, DFA(root));
  EXPECT_EQ(group.getDfa(ModelKind::Standard).getRoot(), root);
  // The group counts activation by id: 1 and 2 are on, 1 goes off, and 2 alone keeps the group
  // active.
  group.onActivationChanged(true, "x", 1);
  group.onActivationChanged(true, "x", 2);
  group.onActivationChanged(false, "x", 1);
  EXPECT_TRUE(group.isActive());
  DfaNode* replacement = new DfaNode();
  group.setDfa(ModelKind::Standard, DFA(replacement));  // frees the two nodes it replaces
  group.setDfa(ModelKind::Standard, DFA(replacement));  // the same automaton again: kept
  EXPECT_EQ(group.getDfa(ModelKind::Standard).getRoot(), replacement);
  group.destroy();  // frees the last node (the sanitizer build checks that none leaks or is freed twice)
}

}  // namespace
