// Closes an optional group (instruction "RULEOPTIONALEND").
#include "model/ExeCloseOptional.h"

#include "model/ModelBuilder.h"

namespace RZ {
namespace Dialog {

void ExeCloseOptional::execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& /*instruction*/) {
  builder->closeOptional();
}

}  // namespace Dialog
}  // namespace RZ
