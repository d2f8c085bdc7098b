// Collects the nodes of a DFA during a walk and deletes them all once the walk has ended, so no
// node is freed while the walk may still follow a link to it.
#pragma once

#include "core/automata/DfaVisitor.h"

#include <QList>

namespace RZ {
namespace Dialog {

class DfaDestroyer : public DfaVisitor {
public:
  void visit(DfaNode* node) override { nodes.append(node); }
  /// Deletes every collected node and forgets them.
  void destroyAll();

private:
  QList<DfaNode*> nodes;  // collected, not yet deleted
};

}  // namespace Dialog
}  // namespace RZ
