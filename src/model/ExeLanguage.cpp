// Gives the topic its language (instruction "LANGUAGE"), which opens its rule tree.
#include "model/ExeLanguage.h"

#include "model/ModelBuilder.h"

namespace RZ {
namespace Dialog {

void ExeLanguage::execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) {
  builder->setLanguage(instruction.getValue(0));
}

}  // namespace Dialog
}  // namespace RZ
