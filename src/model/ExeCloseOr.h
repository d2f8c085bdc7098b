// Closes a group of alternatives (instruction "RULEOREND").
#pragma once

#include "model/Executable.h"

namespace RZ {
namespace Dialog {

class ExeCloseOr : public Executable {
public:
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;
};

}  // namespace Dialog
}  // namespace RZ
