// Brackets the parameters of a function element: "(" opens the first, "," ends one and opens the
// next, anything else (")", "flagcondition", "flagaffectation") ends the last and closes the
// function. The instruction's value decides, not its name.
#pragma once

#include "model/Executable.h"

namespace RZ {
namespace Dialog {

class ExeParameter : public Executable {
public:
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;
};

}  // namespace Dialog
}  // namespace RZ
