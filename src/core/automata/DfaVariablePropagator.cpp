// Overwrites the capture numbers of every link.
#include "core/automata/DfaVariablePropagator.h"

#include "core/automata/DfaNode.h"

namespace RZ {
namespace Dialog {

void DfaVariablePropagator::visit(DfaNode* node) {
  for (int i = 0; i < node->getLinkCount(); ++i) {
    const DfaLink link = node->getLink(i);
    node->setLink(i, link.getElement(), link.getTarget(), variables);
  }
}

}  // namespace Dialog
}  // namespace RZ
