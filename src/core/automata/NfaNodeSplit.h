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
  QList<NfaNode*> branches;  // in order; null is an open exit
};

}  // namespace Dialog
}  // namespace RZ
