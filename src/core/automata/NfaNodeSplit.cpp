// The label-less fork of an NFA.
#include "core/automata/NfaNodeSplit.h"

#include <algorithm>

namespace RZ {
namespace Dialog {

NfaNodeSplit::NfaNodeSplit(int ruleId) : NfaNode(ruleId), count(0), capacity(0), branches(nullptr) {}

// A node that never got a branch has a null array and capacity 0, which the pool's release
// ignores.
NfaNodeSplit::~NfaNodeSplit() { NodePool::release(branches, capacity * sizeof(NfaNode*)); }

// Without branches nothing happens; otherwise the last branch, the open exit, is overwritten.
void NfaNodeSplit::setNext(NfaNode* node) {
  if (count > 0) branches[count - 1] = node;
}

QList<NfaNode*> NfaNodeSplit::getNext() const {
  QList<NfaNode*> list;
  list.reserve(count);
  for (int i = 0; i < count; ++i) list.append(branches[i]);
  return list;
}

int NfaNodeSplit::getNextCount() const { return count; }

// No bounds check: the index must be below count.
NfaNode* NfaNodeSplit::getNextAt(int index) const {
  return branches[index];
}

void NfaNodeSplit::addNext(NfaNode* node) {
  // With count 2 and capacity 2, the array grows to 4 before the third branch is stored.
  if (count == capacity) xGrow();
  branches[count++] = node;
}

NfaNode* NfaNodeSplit::clone(int ruleId) const { return new NfaNodeSplit(ruleId); }

// Resetting count keeps the array, so a replacement list no longer than the capacity reuses it.
void NfaNodeSplit::xReplaceBranches(const QList<NfaNode*>& all) {
  count = 0;
  for (NfaNode* node : all) addNext(node);
}

// The capacity goes 0, 2, 4, 8. The old array is released with its old byte size so the pool files
// it under the right size class.
void NfaNodeSplit::xGrow() {
  const int grown = capacity == 0 ? 2 : 2 * capacity;
  NfaNode** moved = static_cast<NfaNode**>(NodePool::allocate(grown * sizeof(NfaNode*)));
  std::copy(branches, branches + count, moved);
  NodePool::release(branches, capacity * sizeof(NfaNode*));
  branches = moved;
  capacity = grown;
}

}  // namespace Dialog
}  // namespace RZ
