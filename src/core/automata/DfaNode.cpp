// One state of a deterministic automaton. Every change of the links frees the table of them, so
// that a table, once built, always describes the links it was built from.
#include "core/automata/DfaNode.h"

#include "core/automata/DfaLinkTable.h"

#include <algorithm>
#include <memory>

namespace RZ {
namespace Dialog {

DfaNode::DfaNode() : activeCount(0), linkTable(nullptr) {}

DfaNode::DfaNode(const QList<int>& terminals) : terminals(terminals), activeCount(0), linkTable(nullptr) {}

DfaNode::~DfaNode() { xForgetLinkTable(); }

void DfaNode::addLink(DlgElement* element, DfaNode* target) {
  xForgetLinkTable();
  links.emplace_back(DfaEdge(element), target);
}

void DfaNode::addLink(DlgElement* element, DfaNode* target, const VariableHash& variables) {
  xForgetLinkTable();
  links.emplace_back(DfaEdge(element, variables), target);
}

void DfaNode::setLink(int index, DlgElement* element, DfaNode* target) {
  xForgetLinkTable();
  links[index] = DfaLink(DfaEdge(element), target);
}

void DfaNode::setLink(int index, DlgElement* element, DfaNode* target, const VariableHash& variables) {
  xForgetLinkTable();
  links[index] = DfaLink(DfaEdge(element, variables), target);
}

void DfaNode::setLinkTarget(int index, DfaNode* target) {
  xForgetLinkTable();
  links[index] = DfaLink(links[index].getEdge(), target);
}

void DfaNode::removeLinksWithoutTarget() {
  xForgetLinkTable();
  links.erase(std::remove_if(links.begin(), links.end(), [](const DfaLink& link) { return !link.getTarget(); }),
              links.end());
}

void DfaNode::reset(const QList<int>& ids) {
  xForgetLinkTable();
  terminals = ids;
  links.clear();
  activeCount = 0;
}

const DfaLinkTable& DfaNode::getLinkTable() const {
  DfaLinkTable* known = linkTable.load(std::memory_order_acquire);
  if (known) return *known;
  // Two threads may build at once: the first to store its table wins, the other frees its own.
  std::unique_ptr<DfaLinkTable> made(new DfaLinkTable(links));
  if (linkTable.compare_exchange_strong(known, made.get(), std::memory_order_acq_rel)) return *made.release();
  return *known;
}

void DfaNode::xForgetLinkTable() { delete linkTable.exchange(nullptr, std::memory_order_acq_rel); }

void DfaNode::updateActive(bool on) { activeCount += on ? 1 : -1; }

}  // namespace Dialog
}  // namespace RZ
