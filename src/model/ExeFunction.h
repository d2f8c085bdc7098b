// Adds a function element of its id (the 58 function names of the table). When flagged, the
// instruction's value (the keyword the parser read, or a composed call text) becomes the
// function's first argument.
#pragma once

#include "parser/ItemType.h"
#include "model/Executable.h"

namespace RZ {
namespace Dialog {

class ExeFunction : public Executable {
public:
  ExeFunction(ItemType functionId, bool argumentFromValue);
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;

private:
  ItemType functionId;     // output item type of the function element
  bool argumentFromValue;  // the value becomes the first argument
};

}  // namespace Dialog
}  // namespace RZ
