// The label of a DFA transition.
#include "core/automata/DfaEdge.h"

#include "core/elements/DlgElement.h"

namespace RZ {
namespace Dialog {

DfaEdge::DfaEdge() : element(nullptr) {}

DfaEdge::DfaEdge(DlgElement* element) : element(element) {}

DfaEdge::DfaEdge(DlgElement* element, const VariableHash& variables)
    : element(element), variables(variables) {}

DfaEdge::~DfaEdge() = default;

VariableHash DfaEdge::getVariables() const { return variables; }

bool DfaEdge::isCapturingWildcard() const {
  return element && element->isType(ElementKind::Open) && !variables.isEmpty();
}

bool DfaEdge::equals(const DfaEdge& other) const {
  // The same pointer, including both null, matches without calling `isEqual`; otherwise both must
  // be non-null and equal by `isEqual`.
  if (element != other.element && (!element || !other.element || !element->isEqual(other.element))) {
    return false;
  }
  for (auto it = variables.constBegin(); it != variables.constEnd(); ++it) {
    // Only this edge's rules are walked, so an edge without variables equals any edge whose
    // element matches.
    if (other.variables.value(it.key(), 0) != it.value()) return false;
  }
  return true;
}

}  // namespace Dialog
}  // namespace RZ
