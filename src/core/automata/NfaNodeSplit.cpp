// The label-less fork of an NFA.
#include "core/automata/NfaNodeSplit.h"

namespace RZ {
namespace Dialog {

NfaNodeSplit::NfaNodeSplit(int ruleId) : NfaNode(ruleId) {}

void NfaNodeSplit::setNext(NfaNode* node) {
  if (!branches.isEmpty()) branches.last() = node;
}

QList<NfaNode*> NfaNodeSplit::getNext() const { return branches; }
int NfaNodeSplit::getNextCount() const { return branches.size(); }
NfaNode* NfaNodeSplit::getNextAt(int index) const { return branches.at(index); }

void NfaNodeSplit::addNext(NfaNode* node) { branches.append(node); }

NfaNode* NfaNodeSplit::clone(int ruleId) const { return new NfaNodeSplit(ruleId); }

}  // namespace Dialog
}  // namespace RZ
