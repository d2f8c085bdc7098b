// The output call takes its name as its first argument.
#include "model/ExeInOut.h"

#include "core/elements/DlgElement.h"
#include "core/elements/DlgFunction.h"
#include "model/ModelBuilder.h"

namespace RZ {
namespace Dialog {

ExeInOut::ExeInOut(ElementKind elementKind, const boost::shared_ptr<Tokenizer>& tokenizer)
    : ExeBasic(elementKind, tokenizer) {}

void ExeInOut::execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) {
  const QString value = instruction.getValue(0);
  if (elementKind == ElementKind::In) {
    builder->addIn(value);
  } else if (elementKind == ElementKind::Out) {
    builder->addFunction(value, ItemType::Out, builder->getTopic());
    builder->addArgument(value);
  }
}

}  // namespace Dialog
}  // namespace RZ
