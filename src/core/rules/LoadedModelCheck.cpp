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
#include "core/elements/DlgAffectation.h"
#include "core/elements/DlgConcept.h"
#include "core/elements/DlgCondition.h"
#include "core/elements/DlgContext.h"
#include "core/elements/DlgEnumerate.h"
#include "core/elements/DlgFunction.h"
#include "core/elements/DlgFunctor.h"
#include "core/elements/DlgGetUserInfo.h"
#include "core/elements/DlgGoto.h"
#include "core/elements/DlgQuery.h"
#include "core/elements/DlgSparql.h"
#include "core/elements/DlgWiki.h"
#include "core/rules/ModelRule.h"
#include "parser/ItemType.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

namespace RZ {
namespace Dialog {

namespace {

/// The element's text as the faults quote it.
std::string textOf(const DlgElement* element) { return element->getText().toStdString(); }

/// Appends the element to `named` when it is a call or a concept, which an answer instantiates.
void addIfCallOrConcept(const DlgElement* element, std::vector<const void*>& named) {
  // A null element fails both tests and is skipped. Elements are stored as plain addresses so that
  // calls and concepts can be compared with owners of either class.
  if (dynamic_cast<const DlgFunction*>(element) || (element && element->isConcept())) named.push_back(element);
}

/// Appends the calls and concepts among the labels of the automaton's nodes to `named`.
void addCallsAndConcepts(const NFA* automaton, std::vector<const void*>& named) {
  // A concept or instantiator without an automaton names nothing.
  if (!automaton) return;
  QList<NfaNode*> nodes;
  automaton->getNodes(nodes);
  for (const NfaNode* node : nodes) addIfCallOrConcept(node->getElement(), named);
}

/// Calls `visit` with the element of every link of the enumeration's items.
template <class Visit>
void forEachItemElement(const DlgEnumerate& enumerate, const Visit& visit) {
  // Every link of every item's sorted nodes is visited, so an element on several links is visited
  // several times.
  for (const DfaInstantiator* item : enumerate.getItems())
    for (const DfaNode* node : item->getDfa().getSortedNodes())
      for (const DfaLink& link : node->getLinks()) visit(link.getElement());
}

/// Appends the calls and concepts that the instantiator's automaton names (its one element while
/// the automaton is still to make) to `named`.
void addNamedBy(const NfaInstantiator& instantiator, std::vector<const void*>& named) {
  // The pending element and the made automaton are both looked at, so whichever the instantiator
  // holds adds its names.
  addIfCallOrConcept(instantiator.getPendingElement(), named);
  addCallsAndConcepts(instantiator.getMadeNfa(), named);
}

/// What an answer instantiates in turn when it instantiates the element: the calls and concepts
/// that a call's arguments' automata name, an enumeration's items', a script function call's
/// body's (but the call itself when `bodyCallsItself` lets its way back through its body be);
/// those that a concept's answer automaton names.
std::vector<const void*> instantiatedBy(const DlgElement* owner, bool bodyCallsItself = false) {
  std::vector<const void*> named;
  // A concept contributes only its answer automaton; any other owner is taken as a call, since
  // only concepts and calls are noted as instantiated.
  if (owner->isConcept()) {
    addCallsAndConcepts(static_cast<const DlgConcept*>(owner)->getNfa(), named);
    return named;
  }
  const DlgFunction* call = static_cast<const DlgFunction*>(owner);
  for (const NfaInstantiator* argument : call->getArguments()) addNamedBy(*argument, named);
  if (call->isType(ElementKind::Enumerate)) {
    forEachItemElement(*static_cast<const DlgEnumerate*>(call),
                       [&named](const DlgElement* element) { addIfCallOrConcept(element, named); });
  }
  if (call->isType(ElementKind::Functor)) {
    std::vector<const void*> body;
    addNamedBy(static_cast<const DlgFunctor*>(call)->getBody(), body);
    // std::remove drops every mention of the owner, but only from the body: a call that names
    // itself through its arguments is still reported.
    if (bodyCallsItself) body.erase(std::remove(body.begin(), body.end(), owner), body.end());
    named.insert(named.end(), body.begin(), body.end());
  }
  return named;
}

/// A function id that a compile gives calls of a class, and the fewest arguments it gives them.
struct CallShape {
  // The exact dynamic class; it is compared with typeid of the call, so a subclass never matches
  // its base's entries.
  std::type_index kind;
  ItemType id;
  // A call of this id with fewer arguments than this is a fault.
  int leastArguments;
};

/// Every call a compile makes: the element manager's class for each function id, the functions
/// that take their instruction's value as first argument, the assignments and conditions with
/// their variable, the output call with its text.
const std::vector<CallShape>& callShapes() {
  // Built once, at the first call, by the immediately invoked lambda.
  static const std::vector<CallShape> shapes = [] {
    std::vector<CallShape> made;
    const auto add = [&made](const std::type_info& kind, std::initializer_list<ItemType> ids, int least) {
      for (ItemType id : ids) made.push_back(CallShape{std::type_index(kind), id, least});
    };
    // Plain DlgFunction ids that need at least one argument.
    add(typeid(DlgFunction),
        {ItemType::GetProposal, ItemType::TranslationTo, ItemType::TranslationFrom, ItemType::Exit, ItemType::Keep,
         ItemType::TopicRandom, ItemType::AnimatedSpeech, ItemType::PCall, ItemType::SCall, ItemType::Call,
         ItemType::Generate, ItemType::TriggerApplication, ItemType::Out},
        1);
    // Plain DlgFunction ids with no least number of arguments.
    add(typeid(DlgFunction),
        {ItemType::GotoReactivate, ItemType::GotoTagList, ItemType::GotoTopic, ItemType::Link, ItemType::Activate,
         ItemType::Deactivate, ItemType::AddToConcept, ItemType::Script, ItemType::Html, ItemType::ClearConcept,
         ItemType::SwitchFocus, ItemType::RunBehavior, ItemType::Background, ItemType::IsInConcept,
         ItemType::RemoveFromConcept, ItemType::StartPush, ItemType::StopPush, ItemType::Play,
         ItemType::TopicTagReactivate, ItemType::NoPick, ItemType::Pick, ItemType::NoStack, ItemType::Replace,
         ItemType::AddWord, ItemType::SayTime, ItemType::Interpret, ItemType::DeactivateTopic,
         ItemType::DeactivateTopicProposal, ItemType::AddKnowledge, ItemType::UpdateKnowledge,
         ItemType::RemoveKnowledge, ItemType::Break, ItemType::SetUserInfo, ItemType::RemoveUserInfo,
         ItemType::LearnBehavior},
        0);
    // From here each id belongs to one class, so a DlgQuery whose id is Sparql has no shape and is
    // reported.
    add(typeid(DlgEnumerate), {ItemType::Enumerate, ItemType::Size}, 0);
    add(typeid(DlgQuery), {ItemType::QueryKnowledge, ItemType::ContainsKnowledge, ItemType::RequiredInfos}, 0);
    add(typeid(DlgSparql), {ItemType::Sparql}, 1);
    add(typeid(DlgContext), {ItemType::Context}, 0);
    add(typeid(DlgGetUserInfo), {ItemType::GetUserInfo, ItemType::HasUserInfo}, 0);
    // Assignments and conditions need at least their variable as argument.
    add(typeid(DlgAffectation), {ItemType::Affectation}, 1);
    add(typeid(DlgCondition),
        {ItemType::ConditionEqual, ItemType::ConditionDifferent, ItemType::ConditionLess, ItemType::ConditionGreater,
         ItemType::ConditionExists, ItemType::ConditionNotExists},
        1);
    add(typeid(DlgGoto), {ItemType::GotoProposal, ItemType::GotoRandom, ItemType::GotoInTopic}, 0);
    add(typeid(DlgWiki), {ItemType::Wiki}, 0);
    add(typeid(DlgFunctor), {ItemType::Functor}, 0);
    return made;
  }();
  return shapes;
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
    // An owner naming nothing has no way out and so cannot lie on a cycle; leaving it out keeps
    // the graph small.
    if (next.empty()) continue;
    naming.push_back(owner);
    named.push_back(std::move(next));
  }
  // Maps each naming owner's address to its index, giving the graph its node numbers.
  AddressIndex numbers;
  for (std::size_t i = 0; i < naming.size(); ++i) numbers.add(naming[i], int(i));
  std::vector<std::vector<std::size_t>> ways(naming.size());
  for (std::size_t i = 0; i < naming.size(); ++i) {
    for (const void* next : named[i]) {
      const int number = numbers.find(next);
      // Names that are not naming owners (plain elements, or owners naming nothing) have no number
      // and add no edge.
      if (number >= 0) ways[i].push_back(std::size_t(number));
    }
  }
  // Example: A names B and B names A, so ways[0] holds 1 and ways[1] holds 0, and one of the two
  // is found. An owner naming itself gets an edge to its own index.
  const std::size_t found = nodeOnCycle(naming.size(), [&ways](std::size_t node, const auto& visit) {
    for (std::size_t next : ways[node]) visit(next, true);
  });
  // nodeOnCycle answers the node count when it finds no cycle.
  return found == naming.size() ? nullptr : naming[found];
}

}  // namespace

void LoadedModelCheck::noteRule(const ModelRule* rule) { rules.push_back(rule); }

// A null pointer is never expected, so a count noted for null must be zero.
void LoadedModelCheck::expectActive(const void* counted) {
  if (counted) expected.push_back(counted);
}

void LoadedModelCheck::noteCount(const void* counted, int count) { counts.emplace_back(counted, count); }

// A concept goes in both lists: concepts for cycles through its match automaton, instantiated for
// cycles through answers and for the call checks.
void LoadedModelCheck::noteConcept(const DlgConcept* concept) {
  concepts.push_back(concept);
  instantiated.push_back(concept);
}

// The pointer may be null here; missingFault reports the first null one in the order noted.
void LoadedModelCheck::notePresent(const void* pointer, std::string what) {
  present.emplace_back(pointer, std::move(what));
}

void LoadedModelCheck::noteKind(const DlgElement* element, std::initializer_list<ElementKind> kinds,
                                const char* table) {
  // Kinds with codes 1 and 3, for example, give the bits 0b1010.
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
  // Only a pair holding a loose end is kept, so every entry wayOutFault sees is a fault.
  if (!exits.isEmpty() || !openEnds.isEmpty()) looseEnds.push_back(LooseEnds{exits, openEnds});
}

// Only the address is kept: the answer must outlive the check.
void LoadedModelCheck::noteAnswer(const NfaInstantiator& answer) { answers.push_back(&answer); }

void LoadedModelCheck::noteCall(const DlgFunction* call) { instantiated.push_back(call); }

// Listed calls matter only to selfCallsAsCompiled, which lets only these functors name themselves
// in their body.
void LoadedModelCheck::noteListedCall(const DlgFunction* call) { listedCalls.push_back(call); }

void LoadedModelCheck::noteOwnPart(const char* part, const void* own) { ownParts.emplace_back(part, own); }

void LoadedModelCheck::noteHeldPart(const char* part, const void* held, std::string holder) {
  heldParts.push_back(HeldPart{part, held, std::move(holder)});
}

std::string LoadedModelCheck::findFault() const {
  // The judges run in this order, and the first message found is the answer; an empty string means
  // the model passed them all. A missing pointer is therefore reported before any kind, and a null
  // table entry before any isType test.
  for (const auto& judge : {&LoadedModelCheck::missingFault, &LoadedModelCheck::kindFault,
                            &LoadedModelCheck::wayOutFault, &LoadedModelCheck::assignedSpeechFault,
                            &LoadedModelCheck::callCycleFault, &LoadedModelCheck::conceptCycleFault,
                            &LoadedModelCheck::ruleDepthFault, &LoadedModelCheck::countFault,
                            &LoadedModelCheck::callIdFault, &LoadedModelCheck::partFault}) {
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
    // Known as soon as the element is of any kind whose bit is set.
    for (int kind = 0; kind < kindBits && !known; ++kind)
      known = (entry.kinds >> kind & 1) && entry.element->isType(ElementKind(kind));
    if (!known) return std::string(entry.table) + " holds " + textOf(entry.element) + ", an element of another kind";
  }
  return std::string();
}

std::string LoadedModelCheck::wayOutFault() const {
  for (const LooseEnds& ends : looseEnds) {
    // Exits are reported before open ends, with the rule id of the first node.
    if (!ends.exits.isEmpty())
      return "automaton node of rule " + std::to_string(ends.exits.first()->getRuleId()) + " without a way out";
    if (!ends.openEnds.isEmpty())
      return "automaton of rule " + std::to_string(ends.openEnds.first()->getRuleId()) + " listing open ends";
  }
  return std::string();
}

std::string LoadedModelCheck::partFault() const {
  for (const HeldPart& held : heldParts)
    for (const auto& own : ownParts)
      if (std::strcmp(own.first, held.part) == 0 && own.second != held.held)
        return held.holder + " is not the model's own";
  return std::string();
}

std::string LoadedModelCheck::callIdFault() const {
  for (const DlgElement* owner : instantiated) {
    // Concepts among the instantiated fail this cast and are skipped.
    const auto* call = dynamic_cast<const DlgFunction*>(owner);
    if (!call) continue;
    const std::string id = std::to_string(toCode(call->getFunctionId()));
    const auto& shapes = callShapes();
    const auto shape = std::find_if(shapes.begin(), shapes.end(), [call](const CallShape& made) {
      return made.kind == std::type_index(typeid(*call)) && made.id == call->getFunctionId();
    });
    if (shape == shapes.end()) return "call " + textOf(call) + " of function id " + id + ", which its class never has";
    if (int(call->getArguments().size()) < shape->leastArguments)
      return "call " + textOf(call) + " with fewer arguments than function id " + id + " takes";
  }
  return std::string();
}

std::string LoadedModelCheck::assignedSpeechFault() const {
  for (const DlgElement* owner : instantiated) {
    const auto* call = dynamic_cast<const DlgFunction*>(owner);
    // Only assignments are looked at.
    if (!call || call->getFunctionId() != ItemType::Affectation) continue;
    // Only what the assignment's arguments name directly counts; a speech named deeper, through
    // another call, is not seen.
    for (const void* named : instantiatedBy(call)) {
      // Every entry is an element stored as an address, so casting back through DlgElement is
      // exact.
      const auto* speech = dynamic_cast<const DlgFunction*>(static_cast<const DlgElement*>(named));
      if (speech && speech->getFunctionId() == ItemType::AnimatedSpeech)
        return "assignment " + textOf(call) + " assigns the animated speech " + textOf(speech);
    }
  }
  return std::string();
}

std::vector<const void*> LoadedModelCheck::selfCallsAsCompiled() const {
  // Each count starts at zero and counts every place in the model that names the call.
  std::unordered_map<const void*, int> sites;  // each call lying in its own body: the nodes naming it
  const std::unordered_set<const DlgFunction*> listed(listedCalls.begin(), listedCalls.end());
  for (const DlgElement* owner : instantiated) {
    const auto* call = dynamic_cast<const DlgFunctor*>(owner);
    // Only listed functors may be exempt.
    if (!call || !listed.count(call)) continue;
    std::vector<const void*> body;
    addNamedBy(call->getBody(), body);
    if (std::find(body.begin(), body.end(), owner) != body.end()) sites.emplace(owner, 0);
  }
  std::vector<const void*> alone;
  // With no candidate, the walk over the whole model is skipped.
  if (sites.empty()) return alone;
  countSites(sites);
  for (const auto& site : sites)
    if (site.second == 1) alone.push_back(site.first);
  return alone;
}

void LoadedModelCheck::countSites(std::unordered_map<const void*, int>& sites) const {
  const auto count = [&sites](const DlgElement* element) {
    const auto found = sites.find(element);
    if (found != sites.end()) ++found->second;
  };
  // Each automaton or instantiator shared by several owners is counted once, so sharing does not
  // inflate a count.
  std::unordered_set<const void*> walked;  // the automata and instantiators counted, each once
  const auto countNfa = [&](const NFA* automaton) {
    if (!automaton || !walked.insert(automaton).second) return;
    QList<NfaNode*> nodes;
    automaton->getNodes(nodes);
    for (const NfaNode* node : nodes) count(node->getElement());
  };
  const auto countInstantiator = [&](const NfaInstantiator& instantiator) {
    if (!walked.insert(&instantiator).second) return;
    count(instantiator.getPendingElement());
    countNfa(instantiator.getMadeNfa());
  };
  // Rule answers are walked first, then the arguments, bodies, item links and concept automata of
  // every instantiated owner.
  for (const NfaInstantiator* answer : answers) countInstantiator(*answer);
  for (const DlgElement* owner : instantiated) {
    if (owner->isConcept()) {
      countNfa(static_cast<const DlgConcept*>(owner)->getNfa());
      continue;
    }
    const auto* call = static_cast<const DlgFunction*>(owner);
    for (const NfaInstantiator* argument : call->getArguments()) countInstantiator(*argument);
    if (call->isType(ElementKind::Functor)) countInstantiator(static_cast<const DlgFunctor*>(call)->getBody());
    // Item links are counted per link, outside the walked set.
    if (call->isType(ElementKind::Enumerate)) forEachItemElement(*static_cast<const DlgEnumerate*>(call), count);
  }
}

std::string LoadedModelCheck::callCycleFault() const {
  std::vector<const void*> alone = selfCallsAsCompiled();
  // Sorted for the binary_search below.
  std::sort(alone.begin(), alone.end());
  const DlgElement* found = namingItself(instantiated, [&alone](const DlgElement* owner) {
    // An exempt functor loses only its body's self-mention, so a lone recursion through its body
    // is no cycle, while longer cycles are still found.
    return instantiatedBy(owner, std::binary_search(alone.begin(), alone.end(), static_cast<const void*>(owner)));
  });
  if (!found) return std::string();
  if (found->isConcept()) return "concept " + textOf(found) + " names itself through the calls of its answers";
  if (found->isType(ElementKind::Functor)) return "call " + textOf(found) + " names itself through its arguments or body";
  return "call " + textOf(found) + " names itself through its arguments";
}

std::string LoadedModelCheck::conceptCycleFault() const {
  const DlgConcept* found = namingItself(concepts, [](const DlgConcept* concept) {
    // Concepts naming themselves through their match automata are a separate graph from answers
    // and calls.
    const std::vector<const DlgConcept*> named = concept->getDfa().getNamedConcepts();
    return std::vector<const void*>(named.begin(), named.end());
  });
  return found ? "concept " + textOf(found) + " names itself through its automaton" : std::string();
}

std::string LoadedModelCheck::ruleDepthFault() const {
  // Sorted by id, stable for equal ids. A rule's depth is fixed when it is reached, from the rules
  // of lower id already walked.
  std::vector<const ModelRule*> made = rules;
  std::stable_sort(made.begin(), made.end(),
                   [](const ModelRule* one, const ModelRule* other) { return one->getId() < other->getId(); });
  std::unordered_map<const ModelRule*, int> depths;  // rules under others: how many rules above them
  for (const ModelRule* rule : made) {
    const auto found = depths.find(rule);
    const int depth = found == depths.end() ? 0 : found->second;
    // Example: rule 1 of level 0 has sub-rule 2, which has sub-rule 3. Depth 1 is recorded for 2
    // and depth 2 for 3, so a level of 1 on rule 3 is reported.
    if (depth > rule->getLevel()) return "sub-rule " + std::to_string(rule->getId()) + " deeper than its level";
    for (const ModelRule* sub : rule->getSubRules()) {
      int& below = depths[sub];
      // A rule under several others keeps its greatest depth.
      below = std::max(below, depth + 1);
    }
  }
  return std::string();
}

std::string LoadedModelCheck::countFault() const {
  std::vector<const void*> registered = expected;
  std::sort(registered.begin(), registered.end());
  for (const auto& counted : counts) {
    // The range holds as many entries as expectActive calls for that pointer.
    const auto range = std::equal_range(registered.begin(), registered.end(), counted.first);
    // Example: a group expected three times but noted with a count of 2 is reported.
    if (counted.second != range.second - range.first) return "activity count unlike the active rules";
  }
  return std::string();
}

}  // namespace Dialog
}  // namespace RZ
