// Adds a concept reference to the pattern (instruction "wordConcept").
#include "model/ExeConcept.h"

#include "model/ModelBuilder.h"

namespace RZ {
namespace Dialog {

void ExeConcept::execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) {
  builder->addConcept(instruction.getValue(0));
}

}  // namespace Dialog
}  // namespace RZ
