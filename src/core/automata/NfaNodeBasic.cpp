// The labelled NFA node.
#include "core/automata/NfaNodeBasic.h"

namespace RZ {
namespace Dialog {

// Starts as an open end: next stays null and the loop-back flag off until setNext or addNext links
// the node.
NfaNodeBasic::NfaNodeBasic(int ruleId, DlgElement* element)
    : NfaNode(ruleId), loopBack(false), element(element), next(nullptr) {}

bool NfaNodeBasic::isEpsilon() const { return false; }

DlgElement* NfaNodeBasic::getElement() const { return element; }

void NfaNodeBasic::setNext(NfaNode* node) { next = node; }

// The list always has one entry, so an unlinked node shows its open exit as a null entry, matching
// getNextCount's fixed 1.
QList<NfaNode*> NfaNodeBasic::getNext() const { return QList<NfaNode*>() << next; }
int NfaNodeBasic::getNextCount() const { return 1; }
NfaNode* NfaNodeBasic::getNextAt(int) const { return next; }

// Overwrites like setNext, since a basic node has only one way out.
void NfaNodeBasic::addNext(NfaNode* node) { next = node; }

// The copy keeps the label and loop-back mark but starts unlinked, for the caller to link.
NfaNode* NfaNodeBasic::clone(int ruleId) const {
  auto* copy = new NfaNodeBasic(ruleId, element);
  copy->loopBack = loopBack;
  return copy;
}

bool NfaNodeBasic::isLoopBack() const { return loopBack; }

void NfaNodeBasic::setLoopBack(bool on) { loopBack = on; }

}  // namespace Dialog
}  // namespace RZ
