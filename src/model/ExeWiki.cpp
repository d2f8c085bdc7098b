// The look-up's arguments follow as parameters.
#include "model/ExeWiki.h"

#include "model/ModelBuilder.h"

namespace RZ {
namespace Dialog {

ExeWiki::ExeWiki(ElementKind elementKind, const boost::shared_ptr<Tokenizer>& tokenizer)
    : ExeBasic(elementKind, tokenizer) {}

void ExeWiki::execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& /*instruction*/) {
  builder->addWiki(builder->getTopic());
}

}  // namespace Dialog
}  // namespace RZ
