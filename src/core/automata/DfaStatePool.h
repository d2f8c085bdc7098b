// Recycles the states of one sentence enumeration. A listing creates and frees a few states per
// sentence; a freed state goes back here with the storage of its candidate list, so the next
// state made reuses both instead of asking the allocator. The pool holds at most as many states
// as were ever alive at once.
#pragma once

#include "core/automata/DfaInstantiatorState.h"

#include <vector>

namespace RZ {
namespace Dialog {

class DfaStatePool {
public:
  DfaStatePool() = default;
  /// Deletes the free states.
  ~DfaStatePool();
  DfaStatePool(const DfaStatePool&) = delete;
  DfaStatePool& operator=(const DfaStatePool&) = delete;

  /// A state for the node, as DfaInstantiatorState's constructor makes it, using this pool.
  DfaInstantiatorState* make(DfaNode* node, int mode, const DfaReturns& returns);
  /// Takes back the state and every state below it (walked with an explicit stack).
  void recycle(DfaInstantiatorState* state);

private:
  std::vector<DfaInstantiatorState*> free;  // recycled states, candidates emptied; owned
};

}  // namespace Dialog
}  // namespace RZ
