// The start nodes of a determinisation: NFA nodes in the order added, repeats kept (the order
// decides the order of the labels and so of the DFA links).
#pragma once

#include <vector>

namespace RZ {
namespace Dialog {

class NfaNode;

class NfaNodeSet {
public:
  /// An empty set.
  NfaNodeSet();

  /// Appends the node (null is ignored).
  void add(NfaNode* node);
  bool isEmpty() const { return nodes.empty(); }
  /// The nodes in the order added.
  const std::vector<NfaNode*>& getNodes() const { return nodes; }

private:
  std::vector<NfaNode*> nodes;  // insertion order; a node may repeat
};

}  // namespace Dialog
}  // namespace RZ
