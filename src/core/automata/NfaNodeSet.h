// A subset of NFA nodes, the unit of the subset construction. Its identity is the set of its
// members (sorted by address); its node list keeps insertion order with repeats, which decides
// the order of the labels and so of the DFA links.
#pragma once

#include "core/automata/DfaEdge.h"

#include <QHash>
#include <QList>
#include <unordered_map>
#include <vector>

namespace RZ {
namespace Dialog {

class DlgElement;
class NfaNode;
struct NfaTransitions;

class NfaNodeSet {
public:
  /// An empty subset.
  NfaNodeSet();

  /// Appends the node (null is ignored); a terminal node also appends its rule id.
  void add(NfaNode* node);
  /// The epsilon closure: every node reachable through label-less nodes is added, depth first in
  /// successor order. Walks with its own stack.
  void close();
  /// Groups the ways out of the labelled nodes by label (into emptied transitions): labels in
  /// first-seen order, the subset of successors per label, and per label the capture number of
  /// each rule that tags it.
  void getTransitions(NfaTransitions& transitions) const;
  /// Appends the distinct members sorted by address, the subset's identity, to the list.
  void appendMembers(std::vector<NfaNode*>& members) const;
  bool isEmpty() const { return nodes.empty(); }
  /// The length of the node list (members with their repeats).
  std::size_t getListSize() const { return nodes.size(); }
  /// The rule ids of the terminal nodes added, once per addition.
  const QList<int>& getTerminalIds() const { return terminalIds; }

private:
  std::vector<NfaNode*> nodes;  // insertion order; a node may repeat
  QList<int> terminalIds;       // rule id of a terminal node each time one is added
};

/// The ways out of a subset grouped by label; kept from subset to subset so that its storage is
/// reused.
struct NfaTransitions {
  std::vector<DlgElement*> labels;              // in first-seen order
  std::vector<NfaNodeSet> targets;              // successors per label, same order
  std::vector<VariableHash> tags;               // capture number per rule, per label
  std::unordered_map<DlgElement*, int> index;   // position of each label

  /// Empties the groups.
  void clear();
};

}  // namespace Dialog
}  // namespace RZ
