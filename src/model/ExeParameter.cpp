// Maps the three bracket values onto the builder's parameter operations.
#include "model/ExeParameter.h"

#include "model/ModelBuilder.h"

namespace RZ {
namespace Dialog {

void ExeParameter::execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) {
  const QString value = instruction.getValue(0);
  if (value == QLatin1String(",")) {
    builder->endParameter();
    builder->beginParameter();
  } else if (value == QLatin1String("(")) {
    builder->beginParameter();
  } else {
    builder->closeParameters();
  }
}

}  // namespace Dialog
}  // namespace RZ
