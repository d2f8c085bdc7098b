// Adds a label to the pattern (instruction "ID").
#pragma once

#include "model/Executable.h"

namespace RZ {
namespace Dialog {

class ExeTag : public Executable {
public:
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;
};

}  // namespace Dialog
}  // namespace RZ
