// Sets the model kind of the topic's next rules ("GARBAGE", "RECOVER", "fallback" and the other kind options).
#include "model/ExeRecover.h"

#include "model/ModelBuilder.h"

namespace RZ {
namespace Dialog {

ExeRecover::ExeRecover(ModelKind modelKind) : modelKind(modelKind) {}

void ExeRecover::execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& /*instruction*/) {
  builder->setModelKind(modelKind);
}

}  // namespace Dialog
}  // namespace RZ
