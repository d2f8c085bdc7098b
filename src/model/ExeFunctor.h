// A script-defined function: "definedFunction" (values: the name, then the parameter names)
// registers it and starts the rule whose answer is its body; "usedFunction" adds a call.
#pragma once

#include "model/Executable.h"

namespace RZ {
namespace Dialog {

class ExeFunctor : public Executable {
public:
  /// 1 for definitions, 0 for calls.
  explicit ExeFunctor(int definition);
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;

private:
  int definition;  // 1 definition, 0 call
};

}  // namespace Dialog
}  // namespace RZ
