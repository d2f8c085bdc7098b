// Adds a goto element of its id ("gotoProposal", "gotoRandom", "topictag").
#pragma once

#include "model/Executable.h"

namespace RZ {
namespace Dialog {

class ExeGoto : public Executable {
public:
  ExeGoto(const int& functionId, bool argumentFromValue);
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;

private:
  int functionId;          // kind of goto
  bool argumentFromValue;  // the value becomes the first argument (off for every bound name)
};

}  // namespace Dialog
}  // namespace RZ
