// The model file's records of the rules: each rule with its automata and answer, the topic trees,
// the rule manager with its scope, and the automaton groups of the compiled languages. Rules,
// trees and listeners travel as tracked pointers, so the manager, the trees and the sub-rule lists
// all point to one object per rule after loading. A rule's focus is not written: a loaded rule has
// none.
#pragma once

#include "core/rules/ArchiveRegistry.h"
#include "core/automata/AutomataArchive.h"
#include "core/elements/ElementsArchive.h"
#include "core/rules/ActivationListener.h"
#include "core/rules/DfaGroup.h"
#include "core/rules/LoadedModelCheck.h"
#include "core/rules/ModelRule.h"
#include "core/rules/Rule.h"
#include "core/rules/RuleManager.h"
#include "core/rules/RuleTree.h"
#include "core/rules/Scope.h"
#include "value/QtArchive.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/version.hpp>
#include <limits>

namespace RZ {
namespace Dialog {

namespace rulesarchive {

/// Refuses the file being read, saying why, as the automata's records do.
using automataarchive::refuse;

/// Refuses sub-rules that are missing, that name another parent, or that were not made after
/// their parent (a sub-rule goes under a rule made before it): ids that only grow down the
/// sub-rule lists keep them free of cycles. How deep they go is judged once every rule is read
/// (LoadedModelCheck).
inline void refuseStrangeSubRules(int id, const QList<ModelRule*>& subRules) {
  for (const ModelRule* sub : subRules) {
    if (sub == nullptr || sub->getParentId() != id || sub->getId() <= id) refuse("sub-rule out of place");
  }
}

/// Refuses rules that are not numbered by their place in the manager's list, or a count that is
/// not theirs: rules are looked up by id in that list.
inline void refuseMisnumberedRules(const QList<ModelRule*>& rules, int count) {
  if (count != rules.size()) refuse("rule count unlike the rules");
  for (int i = 0; i < rules.size(); ++i)
    if (rules[i] == nullptr || rules[i]->getId() != i) refuse("rule out of its place");
}

/// Refuses a stack of the rules a new sub-rule may go under that holds no rule, or more rules
/// than there are levels: a rule of each level at most.
template <class Stack>
void refuseStrangeLevelStack(const Stack& stack) {
  if (stack.size() > ModelRule::deepestLevel + 1 || stack.contains(nullptr)) refuse("rule stack out of order");
}

/// Notes that an active rule registers with its automaton groups (among its listeners) and its
/// deterministic nodes: each count must hold it.
template <class Archive>
void expectActive(Archive& ar, const QList<ActivationListener*>& listeners, const QList<DfaNode*>& nodes) {
  LoadedModelCheck& check = loadedModelCheck(ar);
  for (ActivationListener* listener : listeners)
    if (auto* group = dynamic_cast<DfaGroup*>(listener)) check.expectActive(group);
  for (const DfaNode* node : nodes) check.expectActive(node);
}


}  // namespace rulesarchive

/// Version 1: the answer's instantiator is written inside the rule's record.
template <class Archive>
void serialize(Archive& ar, ModelRule& rule, const unsigned int version) {
  // The fields that most rules leave empty live apart from the rule; the file holds each in its
  // place, and reading makes the part only for a field that is not empty.
  const auto rare = [&ar, &rule](auto ModelRule::Rare::*field) {
    auto value = rule.xRareOrEmpty().*field;
    ar & value;
    if constexpr (rzarchive::isLoading<Archive>()) {
      if (rule.rare || !value.isEmpty()) rule.xRare().*field = value;
    }
  };
  ar & rule.id;
  rare(&ModelRule::Rare::app);
  rare(&ModelRule::Rare::auxLabel);
  ar & rule.topic;
  ar & rule.language;
  ar & rule.column;
  ar & rule.line;
  ar & rule.type;
  rzarchive::archiveInRange(ar, rule.level, 0, ModelRule::deepestLevel, "rule level out of range");
  ar & rule.parentId;
  ar & rule.subRules;
  if constexpr (rzarchive::isLoading<Archive>()) {
    rulesarchive::refuseStrangeSubRules(rule.id, rule.subRules);
    loadedModelCheck(ar).noteRule(&rule);
  }
  ar & rule.active;
  ar & rule.loaded;
  // The rule keeps its first listener apart from the others; the file holds them as one list.
  QList<ActivationListener*> listeners = rule.xListeners();
  ar & listeners;
  if constexpr (rzarchive::isLoading<Archive>()) rule.xSetListeners(listeners);
  rare(&ModelRule::Rare::dfaNodes);
  if constexpr (rzarchive::isLoading<Archive>()) {
    if (rule.active) rulesarchive::expectActive(ar, listeners, rule.xRareOrEmpty().dfaNodes);
  }
  if (version > 0)
    archiveInstantiatorFields(ar, rule.output);
  else
    ar & rule.output;
  claimNfa(ar, rule.output.getMadeNfa());
  if constexpr (rzarchive::isLoading<Archive>()) loadedModelCheck(ar).noteAnswer(rule.output);
  // The rule keeps its grammar line as UTF-8; the file holds it as text.
  QString grammar = rule.xGrammarText();
  ar & grammar;
  if constexpr (rzarchive::isLoading<Archive>()) rule.xStoreGrammar(grammar);
  ar & rule.used;
  // A priority is never negative, and a rule in focus counts one more: anything else is damage,
  // which matching would negate or increment past the range of int.
  rzarchive::archiveInRange(ar, rule.priority, 0, std::numeric_limits<int>::max() - 1, "priority out of range");
  ar & rule.repeat;
  ar & rule.model;
  rare(&ModelRule::Rare::events);
  rzarchive::refuseNone<Archive>(rule.xRareOrEmpty().events, "rule event that is no element");
  ar & rule.conceptName;
  ar & rule.input;
  claimNfa(ar, rule.input);
  rare(&ModelRule::Rare::referencedConcepts);
  rzarchive::refuseNone<Archive>(rule.xRareOrEmpty().referencedConcepts, "concept rule that is no rule");
}

template <class Archive>
void serialize(Archive& ar, RuleTree& tree, const unsigned int) {
  ar & tree.rules;
  for (const QList<Rule*>& rules : tree.rules) rzarchive::refuseNone<Archive>(rules, "topic rule that is no rule");
  ar & tree.language;
  ar & tree.name;
  ar & tree.unused;
  ar & tree.topicListeners;
  ar & tree.grammarListeners;
  // -1 while not counted yet.
  const int most = std::numeric_limits<int>::max();
  rzarchive::archiveInRange(ar, tree.triggerGrammarCount, -1, most, "grammar count out of range");
  rzarchive::archiveInRange(ar, tree.privateGrammarCount, -1, most, "grammar count out of range");
  ar & tree.active;
  ar & tree.focused;
  rzarchive::archiveInRange(ar, tree.dynamicGrammarCount, -1, most, "grammar count out of range");
  ar & tree.dynamicRules;
  rzarchive::refuseNone<Archive>(tree.dynamicRules, "topic rule that is no rule");
  ar & tree.dynamicConcepts;
  ar & tree.pronunciations;
}

template <class Archive>
void serialize(Archive& ar, Scope& scope, const unsigned int) {
  ar & scope.current;
  if (rzarchive::isLoading<Archive>() && scope.current.contains(nullptr)) rulesarchive::refuse("scope without its rule");
  ar & scope.keepNext;
}

template <class Archive>
void serialize(Archive& ar, RuleManager& manager, const unsigned int) {
  ar & manager.rules;
  for (ModelRule* rule : manager.rules) rzarchive::claimOwnership(ar, rule);
  ar & manager.count;
  if constexpr (rzarchive::isLoading<Archive>()) rulesarchive::refuseMisnumberedRules(manager.rules, manager.count);
  ar & manager.scope;
  ar & manager.currentTree;
  ar & static_cast<QVector<ModelRule*>&>(manager.levelStack);
  if constexpr (rzarchive::isLoading<Archive>()) rulesarchive::refuseStrangeLevelStack(manager.levelStack);
  ar & manager.activeStates;
  ar & manager.trees;
  if constexpr (rzarchive::isLoading<Archive>()) {
    // A compile never leaves the current tree or a topic's null.
    LoadedModelCheck& check = loadedModelCheck(ar);
    check.notePresent(manager.currentTree.get(), "rule manager's current topic tree");
    for (auto language = manager.trees.cbegin(); language != manager.trees.cend(); ++language)
      for (auto topic = language.value().cbegin(); topic != language.value().cend(); ++topic)
        check.notePresent(topic.value().get(),
                          "topic tree " + topic.key().toStdString() + " of language " + language.key().toStdString());
  }
}

template <class Archive>
void serialize(Archive& ar, DfaGroup& group, const unsigned int) {
  ar & group.dfas;
  for (const DFA& automaton : group.dfas) claimDfa(ar, automaton);
  rzarchive::archiveInRange(ar, group.activeCount, 0, std::numeric_limits<int>::max(), "activity count out of range");
  if constexpr (rzarchive::isLoading<Archive>()) loadedModelCheck(ar).noteCount(&group, group.activeCount);
}

}  // namespace Dialog
}  // namespace RZ

BOOST_SERIALIZATION_ASSUME_ABSTRACT(RZ::Dialog::Rule)
BOOST_SERIALIZATION_ASSUME_ABSTRACT(RZ::Dialog::ActivationListener)

BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::ModelRule, "RZ::Dialog::ModelRule")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::RuleManager, "RZ::Dialog::RuleManager")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DfaGroup, "RZ::Dialog::DfaGroup")

BOOST_CLASS_VERSION(RZ::Dialog::ModelRule, 1)
