// Gives every link of a DFA the same capture numbers; matchers use it on a concept's automaton
// so that the words inside the concept fill the variable the concept reference fills.
#pragma once

#include "core/automata/DfaEdge.h"
#include "core/automata/DfaVisitor.h"

namespace RZ {
namespace Dialog {

class DfaVariablePropagator : public DfaVisitor {
public:
  explicit DfaVariablePropagator(const VariableHash& variables) : variables(variables) {}
  /// Replaces every link of the node by one with the same element and target and these numbers.
  void visit(DfaNode* node) override;

private:
  VariableHash variables;  // capture number per rule id
};

}  // namespace Dialog
}  // namespace RZ
