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

namespace {
/// The nodes a closure has met, all in its rebuilt list: a small list is searched in place, a
/// large one through a hash set of its own.
class VisitedNodes {
public:
  explicit VisitedNodes(const std::vector<NfaNode*>& list) : list(list) {}
  /// Marks the node last appended to the list.
  void markLast() {
    if (!hashed.empty()) hashed.insert(list.back());
    else if (list.size() > SmallList) hashed.insert(list.begin(), list.end());
  }
  /// True when the node is marked.
  bool contains(const NfaNode* node) const {
    if (!hashed.empty()) return hashed.count(node) != 0;
    return std::find(list.begin(), list.end(), node) != list.end();
  }

private:
  static constexpr std::size_t SmallList = 64;  // longest list searched in place

  const std::vector<NfaNode*>& list;             // the closure's rebuilt list
  std::unordered_set<const NfaNode*> hashed;     // every node of the list, once the list is long
};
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
  // A node is marked once it stands in the rebuilt list: the marks live here, not in the nodes,
  // which other subsets built at the same time share.
  VisitedNodes visited(nodes);
  std::vector<NfaNode*> taken;
  taken.swap(nodes);
  std::vector<Step> stack;
  for (NfaNode* start : taken) {
    nodes.push_back(start);
    visited.markLast();
    if (start->isEpsilon()) stack.push_back({start->getNext(), 0});
    while (!stack.empty()) {
      Step& step = stack.back();
      if (step.index >= step.next.size()) {
        stack.pop_back();
        continue;
      }
      NfaNode* next = step.next.at(step.index++);
      if (!next || visited.contains(next)) continue;
      add(next);
      visited.markLast();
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
