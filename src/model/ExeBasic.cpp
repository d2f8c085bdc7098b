// Several tokens become one quoted group, so a phrase stays a sequence inside alternatives.
#include "model/ExeBasic.h"

#include "core/elements/DlgElement.h"
#include "core/elements/Tokenizer.h"
#include "matching/BnfBuilder.h"
#include "model/ModelBuilder.h"

namespace RZ {
namespace Dialog {

ExeBasic::ExeBasic(ElementKind elementKind, const boost::shared_ptr<Tokenizer>& tokenizer)
    : elementKind(elementKind), tokenizer(tokenizer) {}

// Non-word kinds, and words while the builder takes words whole, are added untouched.
void ExeBasic::execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) {
  if (elementKind != ElementKind::Word || builder->takesWordsWhole()) {
    builder->addElement(instruction.getValue(0), elementKind);
    return;
  }
  // The mode is set before appendElements, because it decides how the text is cut.
  if (builder->isInputSide())
    tokenizer->setWordMode();
  else
    tokenizer->setSingleTokenMode();
  TokenElements elements;
  tokenizer->appendElements(instruction.getValue(0), builder->language(), elements);
  // A single token is pushed as it is, and no token adds nothing. Several tokens, for example
  // "good morning" cut in two, are pushed into a sequence group that closeQuote ends.
  if (elements.size() == 1) {
    builder->pushElement(elements.first());
    return;
  }
  if (elements.isEmpty()) return;
  builder->openGroup(BnfGroup::Sequence);
  for (DlgElement* element : elements) builder->pushElement(element);
  builder->closeQuote();
}

}  // namespace Dialog
}  // namespace RZ
