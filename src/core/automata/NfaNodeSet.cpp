// Subsets of NFA nodes: closure, transitions and identity.
#include "core/automata/NfaNodeSet.h"

#include "core/automata/NfaNode.h"
#include "core/elements/DlgElement.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

namespace RZ {
namespace Dialog {

namespace {
const std::size_t SmallLabelTable = 64;  // buckets worth keeping from subset to subset
}  // namespace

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
  // The marks live here, not in the nodes, which other subsets built at the same time share.
  std::unordered_set<const NfaNode*> visited;
  visited.reserve(nodes.size() * 2);
  std::vector<NfaNode*> taken;
  taken.swap(nodes);
  std::vector<Step> stack;
  for (NfaNode* start : taken) {
    nodes.push_back(start);
    visited.insert(start);
    if (start->isEpsilon()) stack.push_back({start->getNext(), 0});
    while (!stack.empty()) {
      Step& step = stack.back();
      if (step.index >= step.next.size()) {
        stack.pop_back();
        continue;
      }
      NfaNode* next = step.next.at(step.index++);
      if (!next || !visited.insert(next).second) continue;
      add(next);
      if (next->isEpsilon()) stack.push_back({next->getNext(), 0});
    }
  }
}

void NfaTransitions::clear() {
  labels.clear();
  targets.clear();
  tags.clear();
  // Clearing walks every bucket: after a subset with many labels, start from a small table.
  if (index.bucket_count() > SmallLabelTable) std::unordered_map<DlgElement*, int>().swap(index);
  else index.clear();
}

void NfaNodeSet::getTransitions(NfaTransitions& transitions) const {
  transitions.clear();
  for (const NfaNode* node : nodes) {
    DlgElement* element = node->getElement();
    if (!element) continue;
    auto found = transitions.index.emplace(element, int(transitions.labels.size()));
    if (found.second) {
      transitions.labels.push_back(element);
      transitions.targets.emplace_back();
      transitions.tags.emplace_back();
    }
    const int position = found.first->second;
    for (NfaNode* next : node->getNext()) transitions.targets[position].add(next);
    if (node->getTag() > 0) transitions.tags[position].insert(node->getRuleId(), node->getTag());
  }
}

void NfaNodeSet::appendMembers(std::vector<NfaNode*>& members) const {
  const std::size_t first = members.size();
  members.insert(members.end(), nodes.begin(), nodes.end());
  std::sort(members.begin() + first, members.end(), std::less<NfaNode*>());
  members.erase(std::unique(members.begin() + first, members.end()), members.end());
}

}  // namespace Dialog
}  // namespace RZ
