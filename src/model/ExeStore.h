// Makes the next element or group a capture (instruction "STORE").
#pragma once

#include "model/Executable.h"

namespace RZ {
namespace Dialog {

class ExeStore : public Executable {
public:
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;
};

}  // namespace Dialog
}  // namespace RZ
