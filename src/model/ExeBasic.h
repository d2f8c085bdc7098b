// Adds the element of an instruction's kind: events, wildcards, variables, preferences, speech,
// markers, and words. A word in a pattern is cut by the tokenizer (word mode on the input side,
// one token in an answer); a word inside a function parameter or a concept name stays whole.
#pragma once

#include "core/elements/DlgElement.h"
#include "model/Executable.h"

namespace RZ {
namespace Dialog {

class Tokenizer;

class ExeBasic : public Executable {
public:
  ExeBasic(ElementKind elementKind, const boost::shared_ptr<Tokenizer>& tokenizer);
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;

protected:
  ElementKind elementKind;                // kind of the element the instruction adds
  boost::shared_ptr<Tokenizer> tokenizer;  // the model's tokenizer, which cuts words
};

}  // namespace Dialog
}  // namespace RZ
