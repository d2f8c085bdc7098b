// Lists the nodes of a DFA in the order visited (post-order under a depth-first walk).
#pragma once

#include "core/automata/DfaVisitor.h"

#include <QList>

namespace RZ {
namespace Dialog {

class DfaSorter : public DfaVisitor {
public:
  void visit(DfaNode* node) override { nodes.append(node); }
  const QList<DfaNode*>& getNodes() const { return nodes; }

private:
  QList<DfaNode*> nodes;  // in visit order
};

}  // namespace Dialog
}  // namespace RZ
