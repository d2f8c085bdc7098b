// Adds a goto element of its id ("gotoProposal", "gotoRandom", "topictag").
#pragma once

#include "parser/ItemType.h"
#include "model/Executable.h"

namespace RZ {
namespace Dialog {

class ExeGoto : public Executable {
public:
  ExeGoto(ItemType functionId, bool argumentFromValue);
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;

private:
  ItemType functionId;     // kind of goto
  bool argumentFromValue;  // the value becomes the first argument (off for every bound name)
};

}  // namespace Dialog
}  // namespace RZ
