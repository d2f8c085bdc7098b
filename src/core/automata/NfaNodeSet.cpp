// Subsets of NFA nodes: closure, transitions and identity.
#include "core/automata/NfaNodeSet.h"

#include "core/automata/NfaNode.h"
#include "core/elements/DlgElement.h"

#include <algorithm>
#include <functional>

namespace RZ {
namespace Dialog {

NfaNodeSet::NfaNodeSet() = default;

void NfaNodeSet::add(NfaNode* node) {
  if (!node) return;
  nodes.push_back(node);
  if (node->isTerminal()) terminalIds.append(node->getRuleId());
}

void NfaNodeSet::close() {
  struct Step {
    QList<NfaNode*> next;  // the ways out of a label-less node
    int index;             // the next way out to follow
  };
  std::vector<NfaNode*> taken;
  taken.swap(nodes);
  std::vector<Step> stack;
  for (NfaNode* start : taken) {
    nodes.push_back(start);
    start->setVisited(true);
    if (start->isEpsilon()) stack.push_back({start->getNext(), 0});
    while (!stack.empty()) {
      Step& step = stack.back();
      if (step.index >= step.next.size()) {
        stack.pop_back();
        continue;
      }
      NfaNode* next = step.next.at(step.index++);
      if (!next || next->isVisited()) continue;
      add(next);
      next->setVisited(true);
      if (next->isEpsilon()) stack.push_back({next->getNext(), 0});
    }
  }
  for (NfaNode* node : nodes) node->setVisited(false);
}

void NfaNodeSet::getTransitions(QList<DlgElement*>& labels, QHash<DlgElement*, NfaNodeSet>& targets,
                                QHash<DlgElement*, VariableHash>& tags) const {
  for (const NfaNode* node : nodes) {
    DlgElement* element = node->getElement();
    if (!element) continue;
    auto target = targets.find(element);
    if (target == targets.end()) {
      labels.append(element);
      target = targets.insert(element, NfaNodeSet());
    }
    for (NfaNode* next : node->getNext()) target->add(next);
    if (node->getTag() > 0) tags[element].insert(node->getRuleId(), node->getTag());
  }
}

std::vector<NfaNode*> NfaNodeSet::getMembers() const {
  std::vector<NfaNode*> members(nodes);
  std::sort(members.begin(), members.end(), std::less<NfaNode*>());
  members.erase(std::unique(members.begin(), members.end()), members.end());
  return members;
}

std::size_t NfaMembersHash::operator()(const std::vector<NfaNode*>& members) const {
  std::size_t hash = members.size();
  for (const NfaNode* node : members) {
    hash ^= std::hash<const NfaNode*>()(node) + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
  }
  return hash;
}

}  // namespace Dialog
}  // namespace RZ
