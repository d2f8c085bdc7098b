// The checks of a whole model file that no single record can make.
#include "core/rules/LoadedModelCheck.h"

#include "core/automata/AddressIndex.h"
#include "core/automata/DFA.h"
#include "core/automata/DfaInstantiator.h"
#include "core/automata/DfaNode.h"
#include "core/automata/GraphCycles.h"
#include "core/automata/NFA.h"
#include "core/automata/NfaInstantiator.h"
#include "core/automata/NfaNode.h"
#include "core/elements/DlgConcept.h"
#include "core/elements/DlgEnumerate.h"
#include "core/elements/DlgFunction.h"
#include "core/rules/ModelRule.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

namespace RZ {
namespace Dialog {

namespace {

/// The element's text as the faults quote it.
std::string textOf(const DlgElement* element) { return element->getText().toStdString(); }

/// Appends the element to `named` when it is a call or a concept, which an answer instantiates.
void addIfCallOrConcept(const DlgElement* element, std::vector<const void*>& named) {
  if (dynamic_cast<const DlgFunction*>(element) || (element && element->isConcept())) named.push_back(element);
}

/// Appends the calls and concepts among the labels of the automaton's nodes to `named`.
void addCallsAndConcepts(const NFA* automaton, std::vector<const void*>& named) {
  if (!automaton) return;
  QList<NfaNode*> nodes;
  automaton->getNodes(nodes);
  for (const NfaNode* node : nodes) addIfCallOrConcept(node->getElement(), named);
}

/// What an answer instantiates in turn when it instantiates the element: the calls and concepts
/// that a call's arguments' automata name (an argument's one element while its automaton is still
/// to make), and an enumeration's items'; those that a concept's answer automaton names.
std::vector<const void*> instantiatedBy(const DlgElement* owner) {
  std::vector<const void*> named;
  if (owner->isConcept()) {
    addCallsAndConcepts(static_cast<const DlgConcept*>(owner)->getNfa(), named);
    return named;
  }
  const DlgFunction* call = static_cast<const DlgFunction*>(owner);
  for (const NfaInstantiator* argument : call->getArguments()) {
    addIfCallOrConcept(argument->getPendingElement(), named);
    addCallsAndConcepts(argument->getMadeNfa(), named);
  }
  if (call->isType(ElementKind::Enumerate)) {
    for (const DfaInstantiator* item : static_cast<const DlgEnumerate*>(call)->getItems())
      for (const DfaNode* node : item->getDfa().getSortedNodes())
        for (const DfaLink& link : node->getLinks()) addIfCallOrConcept(link.getElement(), named);
  }
  return named;
}

/// The owner that names itself through the others, as `namedOf(owner)` lists the owners each
/// names; null when none does. Only owners that name some other may lie on a cycle: the graph
/// holds those alone, a few among many.
template <class Owner, class NamedOf>
const Owner* namingItself(const std::vector<const Owner*>& owners, const NamedOf& namedOf) {
  std::vector<const Owner*> naming;            // the owners that name some
  std::vector<std::vector<const void*>> named;  // what each of those names
  for (const Owner* owner : owners) {
    std::vector<const void*> next = namedOf(owner);
    if (next.empty()) continue;
    naming.push_back(owner);
    named.push_back(std::move(next));
  }
  AddressIndex numbers;
  for (std::size_t i = 0; i < naming.size(); ++i) numbers.add(naming[i], int(i));
  std::vector<std::vector<std::size_t>> ways(naming.size());
  for (std::size_t i = 0; i < naming.size(); ++i) {
    for (const void* next : named[i]) {
      const int number = numbers.find(next);
      if (number >= 0) ways[i].push_back(std::size_t(number));
    }
  }
  const std::size_t found = nodeOnCycle(naming.size(), [&ways](std::size_t node, const auto& visit) {
    for (std::size_t next : ways[node]) visit(next, true);
  });
  return found == naming.size() ? nullptr : naming[found];
}

}  // namespace

void LoadedModelCheck::noteRule(const ModelRule* rule) { rules.push_back(rule); }

void LoadedModelCheck::expectActive(const void* counted) {
  if (counted) expected.push_back(counted);
}

void LoadedModelCheck::noteCount(const void* counted, int count) { counts.emplace_back(counted, count); }

void LoadedModelCheck::noteConcept(const DlgConcept* concept) {
  concepts.push_back(concept);
  instantiated.push_back(concept);
}

void LoadedModelCheck::notePresent(const void* pointer, std::string what) {
  present.emplace_back(pointer, std::move(what));
}

void LoadedModelCheck::noteKind(const DlgElement* element, std::initializer_list<ElementKind> kinds,
                                const char* table) {
  Kinds bits = 0;
  for (ElementKind kind : kinds) {
    // A damaged file's key of the table of a kind may be any code: one outside the bits is the
    // kind of no element, so such a table holds only elements of another kind.
    const int code = int(kind);
    if (code >= 0 && code < kindBits) bits |= Kinds(1) << code;
  }
  entries.push_back(TableEntry{element, bits, table});
}

void LoadedModelCheck::noteOpenExits(const QList<NfaNode*>& exits, const QList<NfaNode*>& openEnds) {
  if (!exits.isEmpty()) openExits.push_back(OpenExits{exits, openEnds});
}

void LoadedModelCheck::noteCall(const DlgFunction* call) { instantiated.push_back(call); }

std::string LoadedModelCheck::findFault() const {
  for (const auto& judge : {&LoadedModelCheck::missingFault, &LoadedModelCheck::kindFault,
                            &LoadedModelCheck::wayOutFault, &LoadedModelCheck::assignedSpeechFault,
                            &LoadedModelCheck::callCycleFault, &LoadedModelCheck::conceptCycleFault,
                            &LoadedModelCheck::ruleDepthFault, &LoadedModelCheck::countFault}) {
    std::string fault = (this->*judge)();
    if (!fault.empty()) return fault;
  }
  return std::string();
}

std::string LoadedModelCheck::missingFault() const {
  for (const auto& pointer : present)
    if (!pointer.first) return pointer.second + " is none";
  return std::string();
}

std::string LoadedModelCheck::kindFault() const {
  for (const TableEntry& entry : entries) {
    if (!entry.element) return std::string(entry.table) + " holds none";
    bool known = false;
    for (int kind = 0; kind < kindBits && !known; ++kind)
      known = (entry.kinds >> kind & 1) && entry.element->isType(ElementKind(kind));
    if (!known) return std::string(entry.table) + " holds " + textOf(entry.element) + ", an element of another kind";
  }
  return std::string();
}

std::string LoadedModelCheck::wayOutFault() const {
  for (const OpenExits& automaton : openExits)
    for (const NfaNode* exit : automaton.exits)
      if (!automaton.openEnds.contains(const_cast<NfaNode*>(exit)))
        return "automaton node of rule " + std::to_string(exit->getRuleId()) + " without a way out";
  return std::string();
}

std::string LoadedModelCheck::assignedSpeechFault() const {
  for (const DlgElement* owner : instantiated) {
    const auto* call = dynamic_cast<const DlgFunction*>(owner);
    if (!call || call->getFunctionId() != ItemType::Affectation) continue;
    for (const void* named : instantiatedBy(call)) {
      const auto* speech = dynamic_cast<const DlgFunction*>(static_cast<const DlgElement*>(named));
      if (speech && speech->getFunctionId() == ItemType::AnimatedSpeech)
        return "assignment " + textOf(call) + " assigns the animated speech " + textOf(speech);
    }
  }
  return std::string();
}

std::string LoadedModelCheck::callCycleFault() const {
  const DlgElement* found = namingItself(instantiated, instantiatedBy);
  if (!found) return std::string();
  if (found->isConcept()) return "concept " + textOf(found) + " names itself through the calls of its answers";
  return "call " + textOf(found) + " names itself through its arguments";
}

std::string LoadedModelCheck::conceptCycleFault() const {
  const DlgConcept* found = namingItself(concepts, [](const DlgConcept* concept) {
    const std::vector<const DlgConcept*> named = concept->getDfa().getNamedConcepts();
    return std::vector<const void*>(named.begin(), named.end());
  });
  return found ? "concept " + textOf(found) + " names itself through its automaton" : std::string();
}

std::string LoadedModelCheck::ruleDepthFault() const {
  std::vector<const ModelRule*> made = rules;
  std::stable_sort(made.begin(), made.end(),
                   [](const ModelRule* one, const ModelRule* other) { return one->getId() < other->getId(); });
  std::unordered_map<const ModelRule*, int> depths;  // rules under others: how many rules above them
  for (const ModelRule* rule : made) {
    const auto found = depths.find(rule);
    const int depth = found == depths.end() ? 0 : found->second;
    if (depth > rule->getLevel()) return "sub-rule " + std::to_string(rule->getId()) + " deeper than its level";
    for (const ModelRule* sub : rule->getSubRules()) {
      int& below = depths[sub];
      below = std::max(below, depth + 1);
    }
  }
  return std::string();
}

std::string LoadedModelCheck::countFault() const {
  std::vector<const void*> registered = expected;
  std::sort(registered.begin(), registered.end());
  for (const auto& counted : counts) {
    const auto range = std::equal_range(registered.begin(), registered.end(), counted.first);
    if (counted.second != range.second - range.first) return "activity count unlike the active rules";
  }
  return std::string();
}

}  // namespace Dialog
}  // namespace RZ
