// Closes a group of alternatives (instruction "RULEOREND").
#include "model/ExeCloseOr.h"

#include "model/ModelBuilder.h"

namespace RZ {
namespace Dialog {

void ExeCloseOr::execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& /*instruction*/) {
  builder->closeOr();
}

}  // namespace Dialog
}  // namespace RZ
