// Sets the model kind of the topic's next rules ("GARBAGE", "RECOVER", "fallback" and the other kind options).
#pragma once

#include "core/rules/Rule.h"
#include "model/Executable.h"

namespace RZ {
namespace Dialog {

class ExeRecover : public Executable {
public:
  explicit ExeRecover(ModelKind modelKind);
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;

private:
  ModelKind modelKind;  // model kind given to the topic's next rules
};

}  // namespace Dialog
}  // namespace RZ
