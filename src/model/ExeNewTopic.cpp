// Starts a topic: the instruction "newTopic" names it.
#include "model/ExeNewTopic.h"

#include "model/ModelBuilder.h"

namespace RZ {
namespace Dialog {

void ExeNewTopic::execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) {
  builder->setTopic(instruction.getValue(0));
}

}  // namespace Dialog
}  // namespace RZ
