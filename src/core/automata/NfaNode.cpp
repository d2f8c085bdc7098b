// Base behaviour of NFA nodes: epsilon, not terminal, no element, no loop-back.
#include "core/automata/NfaNode.h"

namespace RZ {
namespace Dialog {

NfaNode::NfaNode(int ruleId) : ruleId(ruleId), tag(0) {}

NfaNode::NfaNode() : NfaNode(0) {}

NfaNode::~NfaNode() = default;

bool NfaNode::isEpsilon() const { return true; }

bool NfaNode::isTerminal() const { return false; }

DlgElement* NfaNode::getElement() const { return nullptr; }

int NfaNode::getRuleId() const { return ruleId; }

std::int8_t NfaNode::getTag() const { return tag; }

void NfaNode::setTag(std::int8_t value) { tag = value; }

bool NfaNode::isLoopBack() const { return false; }

void NfaNode::setLoopBack(bool) {}

}  // namespace Dialog
}  // namespace RZ
