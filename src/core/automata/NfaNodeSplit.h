// The label-less fork of an NFA: its branches are tried without consuming input. A null branch
// is an open exit; an open split node always has it as its last branch.
#pragma once

#include "core/automata/NfaNode.h"
#include "value/ArchiveAccess.h"

namespace RZ {
namespace Dialog {

class NfaNodeSplit : public NfaNode {
private:
  RZ_ARCHIVE_ACCESS(NfaNodeSplit);
  NfaNodeSplit() : NfaNodeSplit(0) {}

public:
  /// A split node of that rule without branches.
  explicit NfaNodeSplit(int ruleId);
  /// Gives the branch array back to the pool.
  ~NfaNodeSplit() override;

  /// Replaces the last branch, which must exist.
  void setNext(NfaNode* node) override;
  /// A copy of the branches, null entries included.
  QList<NfaNode*> getNext() const override;
  int getNextCount() const override;
  NfaNode* getNextAt(int index) const override;
  /// Appends a branch.
  void addNext(NfaNode* node) override;
  NfaNode* clone(int ruleId) const override;

private:
  /// Replaces the branches by these, in order.
  void xReplaceBranches(const QList<NfaNode*>& all);
  /// Moves the branches to an array of twice the capacity (two at first).
  void xGrow();

  // A large script has hundreds of thousands of split nodes, nearly all with two to four
  // branches: the branches live in an array taken from the node pool, which doubles when full,
  // rather than in a list block of the general allocator per node.
  int count;            // branches in use
  int capacity;         // room in `branches`
  NfaNode** branches;   // in order; null is an open exit; null while the capacity is 0
};

}  // namespace Dialog
}  // namespace RZ
