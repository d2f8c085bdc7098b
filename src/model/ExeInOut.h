// "IN" adds a reference to a stored input; "OUT" adds an output call (function 11) whose one
// argument is the instruction's value.
#pragma once

#include "model/ExeBasic.h"

namespace RZ {
namespace Dialog {

class ExeInOut : public ExeBasic {
public:
  /// Kind 7 for "IN", 8 for "OUT"; any other kind does nothing.
  ExeInOut(ElementKind elementKind, const boost::shared_ptr<Tokenizer>& tokenizer);
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;
};

}  // namespace Dialog
}  // namespace RZ
