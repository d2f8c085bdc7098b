// Starts a topic: the instruction "newTopic" names it.
#pragma once

#include "model/Executable.h"

namespace RZ {
namespace Dialog {

class ExeNewTopic : public Executable {
public:
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;
};

}  // namespace Dialog
}  // namespace RZ
