// Makes the next element or group a capture (instruction "STORE").
#include "model/ExeStore.h"

#include "model/ModelBuilder.h"

namespace RZ {
namespace Dialog {

void ExeStore::execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& /*instruction*/) {
  builder->setStore();
}

}  // namespace Dialog
}  // namespace RZ
