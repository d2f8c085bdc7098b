// Closes a quoted sequence (instruction "RULEQUOTEEND").
#pragma once

#include "model/Executable.h"

namespace RZ {
namespace Dialog {

class ExeCloseQuote : public Executable {
public:
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;
};

}  // namespace Dialog
}  // namespace RZ
