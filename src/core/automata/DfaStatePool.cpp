// Recycling of enumeration states.
#include "core/automata/DfaStatePool.h"

#include "core/elements/DlgElement.h"

namespace RZ {
namespace Dialog {

DfaStatePool::~DfaStatePool() {
  for (DfaInstantiatorState* state : free) delete state;
}

DfaInstantiatorState* DfaStatePool::make(DfaNode* node, int mode, const DfaReturns& returns) {
  if (free.empty()) return new DfaInstantiatorState(node, mode, returns, this);
  DfaInstantiatorState* state = free.back();
  free.pop_back();
  state->node = node;
  state->mode = mode;
  state->returns = returns;
  state->token = &state->dropped;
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
    next->dropped = DfaItem();
    free.push_back(next);
  }
}

const DfaItem* DfaStatePool::sharedItem(DlgElement* element) {
  if (!element->isType(ElementKind::Word) && !element->isType(ElementKind::Concept)) return nullptr;
  auto found = shared.find(element);
  if (found == shared.end()) found = shared.emplace(element, makeItem(element)).first;
  return &found->second;
}

DfaItem DfaStatePool::makeItem(DlgElement* element) {
  DfaItem made{element->instantiate(), QByteArray()};
  if (made.item.getType() == ItemType::Text) made.text = made.item.getParameter(0).toUtf8();
  return made;
}

}  // namespace Dialog
}  // namespace RZ
