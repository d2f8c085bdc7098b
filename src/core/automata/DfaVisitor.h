// What every walk over a DFA calls once per node: the printed forms, the word set, the node
// list, the variable propagation and the destruction are all visitors (DFA::visitBreadthFirst,
// DFA::visitDepthFirst).
#pragma once

namespace RZ {
namespace Dialog {

class DfaNode;

class DfaVisitor {
public:
  virtual ~DfaVisitor() = default;
  /// Called once for each reachable node.
  virtual void visit(DfaNode* node) = 0;
};

}  // namespace Dialog
}  // namespace RZ
