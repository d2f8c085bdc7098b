// Assignments ("affectation", "clear") and conditions ("condition...", "exist", "notexist") of a
// variable or, when flagged, of a preference whose domain precedes a "/". The variable's name is
// the element's first argument; the value assigned or compared follows as the second, up to the
// closing "flagaffectation" or "flagcondition" ("clear" gets an empty second argument).
#pragma once

#include "parser/ItemType.h"
#include "model/Executable.h"

namespace RZ {
namespace Dialog {

class ExeAffectationAndCondition : public Executable {
public:
  /// A variable operation.
  explicit ExeAffectationAndCondition(ItemType operatorCode);
  ExeAffectationAndCondition(ItemType operatorCode, bool preference);
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;

private:
  ItemType operatorCode;  // assignment, clear or comparison
  bool preference;   // the variable is a preference "domain/name"
};

}  // namespace Dialog
}  // namespace RZ
