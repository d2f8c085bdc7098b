// Deletes the collected nodes of a DFA.
#include "core/automata/DfaDestroyer.h"

#include "core/automata/DfaNode.h"

namespace RZ {
namespace Dialog {

void DfaDestroyer::destroyAll() {
  qDeleteAll(nodes);
  nodes.clear();
}

}  // namespace Dialog
}  // namespace RZ
