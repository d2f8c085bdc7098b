// Closes an optional group (instruction "RULEOPTIONALEND").
#pragma once

#include "model/Executable.h"

namespace RZ {
namespace Dialog {

class ExeCloseOptional : public Executable {
public:
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;
};

}  // namespace Dialog
}  // namespace RZ
