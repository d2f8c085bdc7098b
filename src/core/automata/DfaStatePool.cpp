// Recycling of enumeration states.
#include "core/automata/DfaStatePool.h"

#include "core/automata/DfaNode.h"
#include "core/elements/DlgConcept.h"

#include <unordered_map>
#include <unordered_set>

namespace RZ {
namespace Dialog {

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

DfaInstantiatorState* DfaStatePool::make(DfaNode* node, PropertyMode mode, const DfaReturns& returns) {
  if (free.empty()) return new DfaInstantiatorState(node, mode, returns, this);
  DfaInstantiatorState* state = free.back();
  free.pop_back();
  state->node = node;
  state->mode = mode;
  state->returns = returns;
  state->token = &DfaInstantiatorState::noItem;
  state->init();
  return state;
}

void DfaStatePool::recycle(DfaInstantiatorState* state) {
  std::vector<DfaInstantiatorState*>& pending = this->pending;  // kept: no allocation per state
  pending.push_back(state);
  while (!pending.empty()) {
    DfaInstantiatorState* next = pending.back();
    pending.pop_back();
    DfaInstantiatorState::xTakeChildren(next->candidates, pending);
    DfaInstantiatorState::xTakeChildren(next->unresolved, pending);
    next->candidates.clear();
    next->unresolved.clear();
    next->returns.reset();
    next->dropped.reset();
    free.push_back(next);
  }
}

const DfaItem* DfaStatePool::sharedItem(DlgElement* element) {
  const int found = shared.find(element);
  if (found >= 0) return &items[std::size_t(found)];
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
  if (made.item.getType() == ItemType::Text) made.text = made.item.getParameter(0).toUtf8();
  return made;
}

std::vector<const DlgConcept*> DfaStatePool::namedConcepts(const DfaNode* root) {
  std::vector<const DlgConcept*> named;
  std::unordered_set<const DlgConcept*> listed;
  std::unordered_set<const DfaNode*> seen;
  std::vector<const DfaNode*> pending;
  if (root) pending.push_back(root);
  while (!pending.empty()) {
    const DfaNode* node = pending.back();
    pending.pop_back();
    if (!seen.insert(node).second) continue;
    for (const DfaLink& link : node->getLinks()) {
      const DlgElement* element = link.getElement();
      if (element && (element->isType(ElementKind::Concept) || element->isType(ElementKind::Dynamic))) {
        const DlgConcept* next = static_cast<const DlgConcept*>(element);
        if (listed.insert(next).second) named.push_back(next);
      }
      pending.push_back(link.getTarget());
    }
  }
  return named;
}

bool DfaStatePool::isCycleFree(const DlgConcept* concept) {
  if (concept->isKnownLoopFree()) return true;
  const std::uint64_t stamp = DlgConcept::changeStamp();
  struct Frame {
    const DlgConcept* concept;
    std::vector<const DlgConcept*> named;
    std::size_t next;
  };
  std::unordered_map<const DlgConcept*, bool> open;  // met in this walk: true while on the stack
  std::vector<Frame> stack{Frame{concept, namedConcepts(concept->getDfa().getRoot()), 0}};
  open[concept] = true;
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == top.named.size()) {
      open[top.concept] = false;
      stack.pop_back();
      continue;
    }
    const DlgConcept* next = top.named[top.next++];
    if (next->isKnownLoopFree()) continue;
    auto met = open.find(next);
    if (met != open.end()) {
      if (met->second) return false;  // back on the stack: a cycle
      continue;
    }
    open[next] = true;
    stack.push_back(Frame{next, namedConcepts(next->getDfa().getRoot()), 0});
  }
  for (const auto& met : open) met.first->markLoopFree(stamp);
  return true;
}

}  // namespace Dialog
}  // namespace RZ
