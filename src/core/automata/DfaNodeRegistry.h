// What a DfaBuilder tells about the nodes it makes: the caller that owns the rules passes one, so
// that each rule learns the nodes its pattern passes through, and forgets them before they go.
#pragma once

#include <QList>

namespace RZ {
namespace Dialog {

class DfaNode;

class DfaNodeRegistry {
public:
  virtual ~DfaNodeRegistry() = default;
  /// The node holds NFA nodes of the rule of the id; told once per rule and node.
  virtual void addDfaNode(int id, DfaNode* node) = 0;
  /// The nodes, once told to the rule of the id, are about to be freed.
  virtual void releaseDfaNodes(int id, const QList<DfaNode*>& nodes) = 0;
};

}  // namespace Dialog
}  // namespace RZ
