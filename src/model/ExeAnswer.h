// Ends a rule's input pattern and starts its answer (instruction "ANSWER").
#pragma once

#include "model/Executable.h"

namespace RZ {
namespace Dialog {

class ExeAnswer : public Executable {
public:
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;
};

}  // namespace Dialog
}  // namespace RZ
