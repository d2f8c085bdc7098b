// Defines a dynamic concept by a rule of its own (instruction "CONCEPTDYNAMIC").
#include "model/ExeDynamic.h"

#include "model/ModelBuilder.h"

namespace RZ {
namespace Dialog {

void ExeDynamic::execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) {
  builder->addDynamicConcept(instruction.getColumn(), instruction.getLine(), instruction.getValue(0));
}

}  // namespace Dialog
}  // namespace RZ
