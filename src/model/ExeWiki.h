// Adds a wiki look-up call of the current topic (instruction "WIKI"); the value is not used.
#pragma once

#include "model/ExeBasic.h"

namespace RZ {
namespace Dialog {

class ExeWiki : public ExeBasic {
public:
  ExeWiki(ElementKind elementKind, const boost::shared_ptr<Tokenizer>& tokenizer);
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;
};

}  // namespace Dialog
}  // namespace RZ
