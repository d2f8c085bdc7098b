// One state of a deterministic automaton.
#include "core/automata/DfaNode.h"

#include <algorithm>

namespace RZ {
namespace Dialog {

DfaNode::DfaNode() : activeCount(0) {}

DfaNode::DfaNode(const QList<int>& terminals) : terminals(terminals), activeCount(0) {}

DfaNode::~DfaNode() = default;

void DfaNode::addLink(DlgElement* element, DfaNode* target) {
  links.emplace_back(DfaEdge(element), target);
}

void DfaNode::addLink(DlgElement* element, DfaNode* target, const VariableHash& variables) {
  links.emplace_back(DfaEdge(element, variables), target);
}

void DfaNode::setLink(int index, DlgElement* element, DfaNode* target) {
  links[index] = DfaLink(DfaEdge(element), target);
}

void DfaNode::setLink(int index, DlgElement* element, DfaNode* target, const VariableHash& variables) {
  links[index] = DfaLink(DfaEdge(element, variables), target);
}

void DfaNode::setLinkTarget(int index, DfaNode* target) {
  links[index] = DfaLink(links[index].getEdge(), target);
}

void DfaNode::removeLinksWithoutTarget() {
  links.erase(std::remove_if(links.begin(), links.end(), [](const DfaLink& link) { return !link.getTarget(); }),
              links.end());
}

void DfaNode::reset(const QList<int>& ids) {
  terminals = ids;
  links.clear();
  activeCount = 0;
}

void DfaNode::updateActive(bool on) { activeCount += on ? 1 : -1; }

}  // namespace Dialog
}  // namespace RZ
