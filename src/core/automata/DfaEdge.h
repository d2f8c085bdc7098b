// The label of a DFA transition: the element consumed, and per rule the number of the pattern
// variable that the consumed word fills.
#pragma once

#include "value/ArchiveAccess.h"

#include <QHash>
#include <cstdint>

namespace RZ {
namespace Dialog {

class DlgElement;

/// Capture numbers by rule id; only numbers above 0 capture.
using VariableHash = QHash<int, std::int8_t>;

class DfaEdge {
private:
  RZ_ARCHIVE_ACCESS(DfaEdge);

public:
  /// No element, no variables.
  DfaEdge();
  explicit DfaEdge(DlgElement* element);
  DfaEdge(DlgElement* element, const VariableHash& variables);
  DfaEdge(const DfaEdge& other) = default;
  DfaEdge& operator=(const DfaEdge& other) = default;
  virtual ~DfaEdge();

  DlgElement* getElement() const { return element; }
  /// A copy of the capture numbers by rule id.
  virtual VariableHash getVariables() const;
  /// True for an open wildcard that some rule captures.
  virtual bool isCapturingWildcard() const;
  /// Elements equal by DlgElement::isEqual and every rule of this edge mapped to the same number
  /// in the other (a missing rule counts as 0); rules only the other edge has are not compared.
  virtual bool equals(const DfaEdge& other) const;

private:
  DlgElement* element;     // the label; owned by the element manager
  VariableHash variables;  // capture number per rule id
};

}  // namespace Dialog
}  // namespace RZ
