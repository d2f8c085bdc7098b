// A subset of NFA nodes, the unit of the subset construction. Its identity is the set of its
// members (sorted by address); its node list keeps insertion order with repeats, which decides
// the order of the labels and so of the DFA links.
#pragma once

#include "core/automata/DfaEdge.h"

#include <QHash>
#include <QList>
#include <vector>

namespace RZ {
namespace Dialog {

class DlgElement;
class NfaNode;

class NfaNodeSet {
public:
  /// An empty subset.
  NfaNodeSet();

  /// Appends the node (null is ignored); a terminal node also appends its rule id.
  void add(NfaNode* node);
  /// The epsilon closure: every node reachable through label-less nodes is added, depth first in
  /// successor order. Walks with its own stack.
  void close();
  /// Groups the ways out of the labelled nodes by label: labels in first-seen order, the subset of
  /// successors per label, and per label the capture number of each rule that tags it.
  void getTransitions(QList<DlgElement*>& labels, QHash<DlgElement*, NfaNodeSet>& targets,
                      QHash<DlgElement*, VariableHash>& tags) const;
  /// The distinct members sorted by address: the subset's identity.
  std::vector<NfaNode*> getMembers() const;
  bool isEmpty() const { return nodes.empty(); }
  /// The rule ids of the terminal nodes added, once per addition.
  const QList<int>& getTerminalIds() const { return terminalIds; }

private:
  std::vector<NfaNode*> nodes;  // insertion order; a node may repeat
  QList<int> terminalIds;       // rule id of a terminal node each time one is added
};

/// Hashes a sorted member list (for the table of known subsets).
struct NfaMembersHash {
  std::size_t operator()(const std::vector<NfaNode*>& members) const;
};

}  // namespace Dialog
}  // namespace RZ
