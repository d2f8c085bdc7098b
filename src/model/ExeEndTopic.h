// Ends the topic's last rule (instruction "endTopic").
#pragma once

#include "model/Executable.h"

namespace RZ {
namespace Dialog {

class ExeEndTopic : public Executable {
public:
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;
};

}  // namespace Dialog
}  // namespace RZ
