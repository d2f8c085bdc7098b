// Adds a label to the pattern (instruction "ID").
#include "model/ExeTag.h"

#include "model/ModelBuilder.h"

namespace RZ {
namespace Dialog {

void ExeTag::execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) {
  builder->addTag(instruction.getValue(0));
}

}  // namespace Dialog
}  // namespace RZ
