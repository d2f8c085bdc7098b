// Adds a property element to the pattern (instructions "FIRST", "RAND").
#pragma once

#include "model/Executable.h"

namespace RZ {
namespace Dialog {

class ExeProperty : public Executable {
public:
  explicit ExeProperty(int propertyKind);
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;

private:
  int propertyKind;  // property kind: 0 first, 1 rand
};

}  // namespace Dialog
}  // namespace RZ
