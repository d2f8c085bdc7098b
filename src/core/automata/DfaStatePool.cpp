// Recycling of enumeration states.
#include "core/automata/DfaStatePool.h"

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
  std::vector<DfaInstantiatorState*> pending{state};
  while (!pending.empty()) {
    DfaInstantiatorState* next = pending.back();
    pending.pop_back();
    DfaInstantiatorState::xTakeChildren(next->candidates, pending);
    DfaInstantiatorState::xTakeChildren(next->unresolved, pending);
    next->candidates.clear();
    next->unresolved.clear();
    next->returns.reset();
    next->dropped = OutputCommand();
    free.push_back(next);
  }
}

}  // namespace Dialog
}  // namespace RZ
