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
  ar & rule.level;
  ar & rule.parentId;
  ar & rule.subRules;
  ar & rule.active;
  ar & rule.loaded;
  // The rule keeps its first listener apart from the others; the file holds them as one list.
  QList<ActivationListener*> listeners = rule.xListeners();
  ar & listeners;
  if constexpr (rzarchive::isLoading<Archive>()) rule.xSetListeners(listeners);
  rare(&ModelRule::Rare::dfaNodes);
  if (version > 0)
    archiveInstantiatorFields(ar, rule.output);
  else
    ar & rule.output;
  claimNfa(ar, rule.output.getMadeNfa());
  // The rule keeps its grammar line as UTF-8; the file holds it as text.
  QString grammar = rule.xGrammarText();
  ar & grammar;
  if constexpr (rzarchive::isLoading<Archive>()) rule.xStoreGrammar(grammar);
  ar & rule.used;
  ar & rule.priority;
  // A priority is never negative, and a rule in focus counts one more: anything else is damage,
  // which matching would negate or increment past the range of int.
  if constexpr (rzarchive::isLoading<Archive>()) {
    if (rule.priority < 0 || rule.priority == std::numeric_limits<int>::max())
      throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error,
                                              "priority out of range");
  }
  ar & rule.repeat;
  ar & rule.model;
  rare(&ModelRule::Rare::events);
  ar & rule.conceptName;
  ar & rule.input;
  claimNfa(ar, rule.input);
  rare(&ModelRule::Rare::referencedConcepts);
}

template <class Archive>
void serialize(Archive& ar, RuleTree& tree, const unsigned int) {
  ar & tree.rules;
  ar & tree.language;
  ar & tree.name;
  ar & tree.unused;
  ar & tree.topicListeners;
  ar & tree.grammarListeners;
  ar & tree.triggerGrammarCount;
  ar & tree.privateGrammarCount;
  ar & tree.active;
  ar & tree.focused;
  ar & tree.dynamicGrammarCount;
  ar & tree.dynamicRules;
  ar & tree.dynamicConcepts;
  ar & tree.pronunciations;
}

template <class Archive>
void serialize(Archive& ar, Scope& scope, const unsigned int) {
  ar & scope.current;
  ar & scope.keepNext;
}

template <class Archive>
void serialize(Archive& ar, RuleManager& manager, const unsigned int) {
  ar & manager.rules;
  for (ModelRule* rule : manager.rules) rzarchive::claimOwnership(ar, rule);
  ar & manager.count;
  ar & manager.scope;
  ar & manager.currentTree;
  ar & static_cast<QVector<ModelRule*>&>(manager.levelStack);
  ar & manager.activeStates;
  ar & manager.trees;
}

template <class Archive>
void serialize(Archive& ar, DfaGroup& group, const unsigned int) {
  ar & group.dfas;
  for (const DFA& automaton : group.dfas) claimDfa(ar, automaton);
  ar & group.activeCount;
}

}  // namespace Dialog
}  // namespace RZ

BOOST_SERIALIZATION_ASSUME_ABSTRACT(RZ::Dialog::Rule)
BOOST_SERIALIZATION_ASSUME_ABSTRACT(RZ::Dialog::ActivationListener)

BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::ModelRule, "RZ::Dialog::ModelRule")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::RuleManager, "RZ::Dialog::RuleManager")
BOOST_CLASS_EXPORT_KEY2(RZ::Dialog::DfaGroup, "RZ::Dialog::DfaGroup")

BOOST_CLASS_VERSION(RZ::Dialog::ModelRule, 1)
