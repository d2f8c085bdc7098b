// Ends the topic's last rule (instruction "endTopic").
#include "model/ExeEndTopic.h"

#include "model/ModelBuilder.h"

namespace RZ {
namespace Dialog {

void ExeEndTopic::execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& /*instruction*/) {
  builder->endRule();
}

}  // namespace Dialog
}  // namespace RZ
