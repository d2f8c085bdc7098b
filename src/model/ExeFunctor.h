// A script-defined function: "definedFunction" (values: the name, then the parameter names)
// registers it and starts the rule whose answer is its body; "usedFunction" adds a call.
#pragma once

#include "model/Executable.h"

namespace RZ {
namespace Dialog {

class ExeFunctor : public Executable {
public:
  /// A definition's handler, or a call's.
  explicit ExeFunctor(bool definition);
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;

private:
  bool definition;
};

}  // namespace Dialog
}  // namespace RZ
