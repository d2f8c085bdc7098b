// Splits "word/pronunciation" and hands the pair to the builder.
#include "model/ExePronunciation.h"

#include "model/ModelBuilder.h"

namespace RZ {
namespace Dialog {

void ExePronunciation::execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) {
  if (instruction.getValues().isEmpty()) return;
  const QStringList parts = instruction.getValue(0).split('/');
  if (parts.size() == 2) builder->addPronunciation(parts[0], parts[1]);
}

}  // namespace Dialog
}  // namespace RZ
