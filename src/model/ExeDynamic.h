// Defines a dynamic concept by a rule of its own (instruction "CONCEPTDYNAMIC").
#pragma once

#include "model/Executable.h"

namespace RZ {
namespace Dialog {

class ExeDynamic : public Executable {
public:
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;
};

}  // namespace Dialog
}  // namespace RZ
