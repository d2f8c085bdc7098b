// The accepting NFA node.
#include "core/automata/NfaNodeTerminal.h"

namespace RZ {
namespace Dialog {

NfaNodeTerminal::NfaNodeTerminal(int ruleId) : NfaNode(ruleId) {}

bool NfaNodeTerminal::isTerminal() const { return true; }

// Linking is ignored, so a terminal node keeps zero ways out whatever the builder links to it.
void NfaNodeTerminal::setNext(NfaNode*) {}

QList<NfaNode*> NfaNodeTerminal::getNext() const { return QList<NfaNode*>(); }
int NfaNodeTerminal::getNextCount() const { return 0; }
NfaNode* NfaNodeTerminal::getNextAt(int) const { return nullptr; }

void NfaNodeTerminal::addNext(NfaNode*) {}

// Null for any rule id, so callers cloning a graph must check the result.
NfaNode* NfaNodeTerminal::clone(int) const { return nullptr; }

}  // namespace Dialog
}  // namespace RZ
