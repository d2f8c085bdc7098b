// Makes the next group a repeated one (instruction "REPEAT").
#include "model/ExeRepeat.h"

#include "model/ModelBuilder.h"

namespace RZ {
namespace Dialog {

void ExeRepeat::execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& /*instruction*/) {
  builder->setRepeat();
}

}  // namespace Dialog
}  // namespace RZ
