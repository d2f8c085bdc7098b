// Adds a property element to the pattern (instructions "FIRST", "RAND").
#pragma once

#include "core/elements/DlgProperty.h"
#include "model/Executable.h"

namespace RZ {
namespace Dialog {

class ExeProperty : public Executable {
public:
  explicit ExeProperty(PropertyMode propertyKind);
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;

private:
  PropertyMode propertyKind;  // first or rand
};

}  // namespace Dialog
}  // namespace RZ
