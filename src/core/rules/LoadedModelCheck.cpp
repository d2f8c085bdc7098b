// The checks of a whole model file that no single record can make.
#include "core/rules/LoadedModelCheck.h"

#include "core/automata/AddressIndex.h"
#include "core/automata/DFA.h"
#include "core/automata/DfaNode.h"
#include "core/automata/GraphCycles.h"
#include "core/automata/NFA.h"
#include "core/automata/NfaInstantiator.h"
#include "core/automata/NfaNode.h"
#include "core/elements/DlgConcept.h"
#include "core/rules/ModelRule.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

namespace RZ {
namespace Dialog {

namespace {

/// The element's text as the faults quote it.
std::string textOf(const DlgElement* element) { return element->getText().toStdString(); }

/// The elements the argument's automaton names (its one element while it is still to make).
void addLabels(const NfaInstantiator* argument, std::vector<const DlgElement*>& named) {
  if (const DlgElement* element = argument->getPendingElement()) named.push_back(element);
  const NFA* automaton = argument->getMadeNfa();
  if (!automaton) return;
  QList<NfaNode*> nodes;
  automaton->getNodes(nodes);
  for (const NfaNode* node : nodes)
    if (const DlgElement* element = node->getElement()) named.push_back(element);
}

/// The node among `owners` that names itself through the others, as `namedOf(owner)` lists what
/// each names; null when none does.
template <class Owner, class NamedOf>
const Owner* namingItself(const std::vector<const Owner*>& owners, const NamedOf& namedOf) {
  AddressIndex numbers;
  for (std::size_t i = 0; i < owners.size(); ++i) numbers.add(owners[i], int(i));
  std::vector<std::vector<std::size_t>> named(owners.size());
  for (std::size_t i = 0; i < owners.size(); ++i) {
    for (const void* next : namedOf(i)) {
      const int number = numbers.find(next);
      if (number >= 0) named[i].push_back(std::size_t(number));
    }
  }
  const std::size_t found = nodeOnCycle(owners.size(), [&named](std::size_t node, const auto& visit) {
    for (std::size_t next : named[node]) visit(next, true);
  });
  return found == owners.size() ? nullptr : owners[found];
}

}  // namespace

void LoadedModelCheck::noteRule(const ModelRule* rule) { rules.push_back(rule); }

void LoadedModelCheck::expectActive(const void* counted) {
  if (counted) expected.push_back(counted);
}

void LoadedModelCheck::noteCount(const void* counted, int count) { counts.emplace_back(counted, count); }

void LoadedModelCheck::noteConcept(const DlgConcept* concept) { concepts.push_back(concept); }

void LoadedModelCheck::notePresent(const void* pointer, std::string what) {
  present.emplace_back(pointer, std::move(what));
}

void LoadedModelCheck::noteKind(const DlgElement* element, std::initializer_list<ElementKind> kinds,
                                const char* table) {
  Kinds bits = 0;
  for (ElementKind kind : kinds) bits |= Kinds(1) << int(kind);
  entries.push_back(TableEntry{element, bits, table});
}

void LoadedModelCheck::noteAutomaton(const NfaNode* start, const QList<NfaNode*>& openEnds) {
  if (start) automata.push_back(Automaton{start, openEnds});
}

void LoadedModelCheck::noteCall(const DlgElement* call, const std::vector<NfaInstantiator*>& arguments) {
  std::vector<const DlgElement*> named;
  for (const NfaInstantiator* argument : arguments) addLabels(argument, named);
  calls.emplace_back(call, std::move(named));
}

void LoadedModelCheck::noteCall(const DlgElement* call, const std::vector<const DFA*>& items) {
  std::vector<const DlgElement*> named;
  for (const DFA* item : items)
    for (const DfaNode* node : item->getSortedNodes())
      for (const DfaLink& link : node->getLinks()) named.push_back(link.getElement());
  calls.emplace_back(call, std::move(named));
}

std::string LoadedModelCheck::findFault() const {
  for (const auto& judge : {&LoadedModelCheck::missingFault, &LoadedModelCheck::kindFault,
                            &LoadedModelCheck::wayOutFault, &LoadedModelCheck::callCycleFault,
                            &LoadedModelCheck::conceptCycleFault, &LoadedModelCheck::ruleDepthFault,
                            &LoadedModelCheck::countFault}) {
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
    for (int kind = 0; kind < 32 && !known; ++kind)
      known = (entry.kinds >> kind & 1) && entry.element->isType(ElementKind(kind));
    if (!known) return std::string(entry.table) + " holds " + textOf(entry.element) + ", an element of another kind";
  }
  return std::string();
}

std::string LoadedModelCheck::wayOutFault() const {
  for (const Automaton& automaton : automata) {
    const NumberedNodes<const NfaNode> graph(QList<const NfaNode*>{automaton.start},
                                             [](const NfaNode* node, const auto& visit) {
                                               for (int i = 0; i < node->getNextCount(); ++i)
                                                 visit(node->getNextAt(i));
                                             });
    for (const NfaNode* node : graph.nodes) {
      for (int i = 0; i < node->getNextCount(); ++i) {
        if (node->getNextAt(i) || automaton.openEnds.contains(const_cast<NfaNode*>(node))) continue;
        return "automaton node of rule " + std::to_string(node->getRuleId()) + " without a way out";
      }
    }
  }
  return std::string();
}

std::string LoadedModelCheck::callCycleFault() const {
  std::vector<const DlgElement*> owners;
  owners.reserve(calls.size());
  for (const auto& call : calls) owners.push_back(call.first);
  const DlgElement* found = namingItself(owners, [this](std::size_t i) { return calls[i].second; });
  return found ? "call " + textOf(found) + " names itself through its arguments" : std::string();
}

std::string LoadedModelCheck::conceptCycleFault() const {
  const DlgConcept* found =
      namingItself(concepts, [this](std::size_t i) { return concepts[i]->getDfa().getNamedConcepts(); });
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
