// Makes the next group a repeated one (instruction "REPEAT").
#pragma once

#include "model/Executable.h"

namespace RZ {
namespace Dialog {

class ExeRepeat : public Executable {
public:
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;
};

}  // namespace Dialog
}  // namespace RZ
