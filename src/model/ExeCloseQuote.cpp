// Closes a quoted sequence (instruction "RULEQUOTEEND").
#include "model/ExeCloseQuote.h"

#include "model/ModelBuilder.h"

namespace RZ {
namespace Dialog {

void ExeCloseQuote::execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& /*instruction*/) {
  builder->closeQuote();
}

}  // namespace Dialog
}  // namespace RZ
