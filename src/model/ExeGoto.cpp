// Gotos are made for the current language and topic.
#include "model/ExeGoto.h"

#include "model/ModelBuilder.h"

namespace RZ {
namespace Dialog {

ExeGoto::ExeGoto(ItemType functionId, bool argumentFromValue)
    : functionId(functionId), argumentFromValue(argumentFromValue) {}

void ExeGoto::execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) {
  builder->addGoto(functionId, builder->language(), builder->getTopic());
  if (argumentFromValue) builder->addArgument(instruction.getValue(0));
}

}  // namespace Dialog
}  // namespace RZ
