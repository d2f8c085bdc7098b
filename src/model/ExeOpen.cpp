// Opens a group of its kind (instructions "RULEQUOTEBEGIN", "RULEORBEGIN", "RULEOPTIONALBEGIN").
#include "model/ExeOpen.h"

#include "model/ModelBuilder.h"

namespace RZ {
namespace Dialog {

ExeOpen::ExeOpen(BnfGroup groupKind) : groupKind(groupKind) {}

void ExeOpen::execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& /*instruction*/) {
  builder->openGroup(groupKind);
}

}  // namespace Dialog
}  // namespace RZ
