// The start nodes of a determinisation.
#include "core/automata/NfaNodeSet.h"

namespace RZ {
namespace Dialog {

NfaNodeSet::NfaNodeSet() = default;

void NfaNodeSet::add(NfaNode* node) {
  if (node) nodes.push_back(node);
}

}  // namespace Dialog
}  // namespace RZ
