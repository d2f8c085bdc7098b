// The element's text is the instruction's name.
#include "model/ExeFunction.h"

#include "model/ModelBuilder.h"

namespace RZ {
namespace Dialog {

ExeFunction::ExeFunction(ItemType functionId, bool argumentFromValue)
    : functionId(functionId), argumentFromValue(argumentFromValue) {}

void ExeFunction::execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) {
  builder->addFunction(instruction.getName(), functionId, builder->getTopic());
  if (argumentFromValue) builder->addArgument(instruction.getValue(0));
}

}  // namespace Dialog
}  // namespace RZ
