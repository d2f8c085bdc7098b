// The interface of an instruction handler: the executor binds every instruction name to one
// handler, which reads the instruction's values and drives the model builder. Handlers keep no
// building state; everything one instruction leaves for the next lives in the builder.
#pragma once

#include "parser/Instruction.h"

#include <boost/shared_ptr.hpp>

namespace RZ {
namespace Dialog {

class ModelBuilder;

class Executable {
public:
  virtual ~Executable();
  /// Runs one instruction on the builder. Errors of the builder pass through.
  virtual void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) = 0;
};

}  // namespace Dialog
}  // namespace RZ
