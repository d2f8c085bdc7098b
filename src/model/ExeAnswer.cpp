// Ends a rule's input pattern and starts its answer (instruction "ANSWER").
#include "model/ExeAnswer.h"

#include "model/ModelBuilder.h"

namespace RZ {
namespace Dialog {

void ExeAnswer::execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& /*instruction*/) {
  builder->startAnswer();
}

}  // namespace Dialog
}  // namespace RZ
