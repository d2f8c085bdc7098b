// Recycling of enumeration states.
#include "core/automata/DfaStatePool.h"

#include "core/automata/DfaNode.h"
#include "core/elements/DlgElement.h"


namespace RZ {
namespace Dialog {

// Only the free states and continuations are owned here. A state handed out by make belongs to its
// parent until it comes back through recycle.
DfaStatePool::~DfaStatePool() {
  for (DfaInstantiatorState* state : free) delete state;
  for (DfaContinuation* continuation : freeContinuations) delete continuation;
}

DfaContinuation* DfaStatePool::takeContinuation() {
  if (freeContinuations.empty()) return new DfaContinuation();
  DfaContinuation* continuation = freeContinuations.back();
  freeContinuations.pop_back();
  return continuation;
}

void DfaStatePool::giveBack(DfaContinuation* continuation) { freeContinuations.push_back(continuation); }

// A recycled state keeps the capacity of its candidate vector. Its fields are set as the
// constructor would set them, and init() then rebuilds the candidates for the new node.
DfaInstantiatorState* DfaStatePool::make(DfaNode* node, PropertyMode mode, const DfaReturns& returns) {
  if (free.empty()) return new DfaInstantiatorState(node, mode, returns, this);
  DfaInstantiatorState* state = free.back();
  free.pop_back();
  state->node = node;
  state->mode = mode;
  state->returns = returns;
  // Resetting the token means getToken never points at an item from the state's previous use.
  state->token = &DfaInstantiatorState::noItem;
  state->init();
  return state;
}

void DfaStatePool::recycle(DfaInstantiatorState* state) {
  // The walk uses an explicit stack rather than recursion, so a deep subtree cannot exhaust the
  // call stack.
  std::vector<DfaInstantiatorState*>& pending = this->pending;  // kept: no allocation per state
  pending.push_back(state);
  while (!pending.empty()) {
    DfaInstantiatorState* next = pending.back();
    pending.pop_back();
    // Children from both lists are pushed, so the whole subtree comes back. The clears keep the
    // vectors' capacity for the next use.
    DfaInstantiatorState::xTakeChildren(next->candidates, pending);
    DfaInstantiatorState::xTakeChildren(next->unresolved, pending);
    next->candidates.clear();
    next->unresolved.clear();
    // Dropping `returns` releases this state's share of the continuation stack.
    next->returns.reset();
    next->dropped.reset();
    free.push_back(next);
  }
}

const DfaItem* DfaStatePool::sharedItem(DlgElement* element) {
  // A deque keeps its elements in place on push_back, so pointers handed out earlier stay valid as
  // items are added.
  const int found = shared.find(element);
  if (found >= 0) return &items[std::size_t(found)];
  // Other kinds get null, and the caller then makes its own item.
  if (!element->isType(ElementKind::Word) && !element->isType(ElementKind::Open) &&
      !element->isType(ElementKind::Concept)) {
    return nullptr;
  }
  shared.insert(element, int(items.size()));
  items.push_back(makeItem(element));
  return &items.back();
}

DfaItem DfaStatePool::makeItem(DlgElement* element) {
  DfaItem made{element->instantiate(), QByteArray()};
  // Only text items get bytes; the others keep an empty array.
  if (made.item.getType() == ItemType::Text) made.text = made.item.getParameter(0).toUtf8();
  return made;
}

}  // namespace Dialog
}  // namespace RZ
