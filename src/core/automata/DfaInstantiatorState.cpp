// One step of the sentence enumeration.
#include "core/automata/DfaInstantiatorState.h"

#include "core/automata/DfaNode.h"
#include "core/elements/DlgConcept.h"
#include "core/elements/DlgProperty.h"

#include <cstdlib>
#include <utility>

namespace RZ {
namespace Dialog {

namespace {
/// A position drawn from the C library's generator, below n (n > 0).
int randomBelow(int n) { return std::rand() % n; }

void shuffle(std::vector<int>& order) {
  for (int i = int(order.size()) - 1; i > 0; --i) std::swap(order[i], order[randomBelow(i + 1)]);
}

/// True when the concept is being entered on the path that holds these continuations.
bool isEntered(const DlgConcept* concept, const DfaContinuation* returns) {
  for (; returns; returns = returns->below.get()) {
    if (returns->concept == concept) return true;
  }
  return false;
}
}  // namespace

DfaInstantiatorState::DfaInstantiatorState() : node(nullptr), mode(Order::First), itemPosition(-1) {}

DfaInstantiatorState::DfaInstantiatorState(DfaNode* node, int mode, const DfaReturns& returns)
    : node(node), returns(returns), mode(mode), itemPosition(-1) {
  init();
}

DfaInstantiatorState::~DfaInstantiatorState() {
  std::vector<DfaInstantiatorState*> pending;
  pending.swap(children);
  while (!pending.empty()) {
    DfaInstantiatorState* state = pending.back();
    pending.pop_back();
    if (!state) continue;
    pending.insert(pending.end(), state->children.begin(), state->children.end());
    state->children.clear();
    delete state;
  }
}

void DfaInstantiatorState::init() {
  candidates.clear();
  order.clear();
  if (!node) return;
  const std::vector<DfaLink>& links = node->getLinks();
  for (auto link = links.rbegin(); link != links.rend(); ++link) {
    if (link->getTarget() != node) candidates.push_back(&*link);
  }
  if (node->isTerminal() && returns) candidates.push_back(nullptr);
  for (int i = 0; i < int(candidates.size()); ++i) order.push_back(i);
  if (mode == Order::Random) shuffle(order);
}

DfaInstantiatorState* DfaInstantiatorState::getCurrentChild() {
  if (mode == Order::Random && order.size() > 1) {
    std::swap(order.back(), order[randomBelow(int(order.size()))]);
  }
  const int position = order.back();
  const DfaLink* link = candidates[position];
  if (itemPosition != position) {
    item = link ? link->getElement()->instantiate() : OutputCommand();
    itemPosition = position;
  }
  if (item.getType() == ItemType::Unresolved) {
    link->getElement()->execute();
    return nullptr;
  }
  return xGetChild(position);
}

DfaInstantiatorState* DfaInstantiatorState::xGetChild(int position) {
  if (children.size() < candidates.size()) children.resize(candidates.size(), nullptr);
  DfaInstantiatorState*& child = children[position];
  if (child) return child;
  const DfaLink* link = candidates[position];
  if (!link) {
    child = new DfaInstantiatorState(returns->node, returns->mode, returns->below);
    return child;
  }
  const DlgElement* element = link->getElement();
  const int childMode = element->isType(ElementKind::Property)
                            ? static_cast<const DlgProperty*>(element)->getProperty()
                            : DlgProperty::getDefaultProperty();
  if (element->isType(ElementKind::Concept) || element->isType(ElementKind::Dynamic)) {
    child = xEnterConcept(link, childMode);
  } else {
    child = new DfaInstantiatorState(link->getTarget(), childMode, returns);
  }
  return child;
}

DfaInstantiatorState* DfaInstantiatorState::xEnterConcept(const DfaLink* link, int childMode) {
  const DlgConcept* concept = static_cast<const DlgConcept*>(link->getElement());
  DfaNode* conceptRoot = concept->getDfa().getRoot();
  if (!conceptRoot || isEntered(concept, returns.get())) {
    return new DfaInstantiatorState(nullptr, mode, returns);
  }
  DfaReturns continuation(new DfaContinuation{link->getTarget(), childMode, concept, returns});
  return new DfaInstantiatorState(conceptRoot, mode, continuation);
}

void DfaInstantiatorState::xDropChild(int position) {
  if (position >= int(children.size()) || !children[position]) return;
  delete children[position];
  children[position] = nullptr;
}

void DfaInstantiatorState::advance(bool record) {
  const int position = order.back();
  order.pop_back();
  itemPosition = -1;
  if (record) unresolved.push_back(position);
  else xDropChild(position);
}

void DfaInstantiatorState::keepFirstOnly() {
  for (std::size_t i = 0; i + 1 < order.size(); ++i) xDropChild(order[i]);
  order.erase(order.begin(), order.end() - 1);
}

void DfaInstantiatorState::xRestoreUnresolved() {
  order.insert(order.end(), unresolved.rbegin(), unresolved.rend());
  unresolved.clear();
  if (mode == Order::Random) shuffle(order);
  itemPosition = -1;
}

void DfaInstantiatorState::restoreUnresolved() {
  std::vector<DfaInstantiatorState*> pending{this};
  while (!pending.empty()) {
    DfaInstantiatorState* state = pending.back();
    pending.pop_back();
    state->xRestoreUnresolved();
    for (DfaInstantiatorState* child : state->children) {
      if (child) pending.push_back(child);
    }
  }
}

}  // namespace Dialog
}  // namespace RZ
