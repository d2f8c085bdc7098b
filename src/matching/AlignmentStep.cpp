// Printed form of an alignment step.
#include "matching/AlignmentStep.h"

#include "core/elements/DlgElement.h"

namespace RZ {
namespace Dialog {

AlignmentStep::AlignmentStep() : element(nullptr), op(AlignmentOp::Match), cost(0.0f) {}

AlignmentStep::AlignmentStep(int op, DlgElement* element, const QString& text, float cost)
    : element(element), text(text), op(op), cost(cost) {}

QString AlignmentStep::toString() const {
  // A step without element prints an empty label.
  const QString label = element ? element->getText() : QString();
  QString printed;
  switch (op) {
    case AlignmentOp::Ins: printed = "INS " + label; break;
    case AlignmentOp::Del: printed = "DEL " + text; break;
    case AlignmentOp::Sub: printed = "SUB " + text + ", " + label; break;
    // Any code other than the three named ones prints as a match.
    default: printed = "MATCH " + text + ", " + label; break;
  }
  // The cost is printed with one decimal, so a cost of 1 prints as "(1.0)".
  return printed + " (" + QString::number(double(cost), 'f', 1) + ")";
}

QString AlignmentStep::inputText() const {
  // The null test comes first, so isType is only called on an element.
  if (!element || op == AlignmentOp::Ins || element->isType(ElementKind::Dynamic)) return QString();
  return text;
}

}  // namespace Dialog
}  // namespace RZ
