// Gives the topic its language (instruction "LANGUAGE"), which opens its rule tree.
#pragma once

#include "model/Executable.h"

namespace RZ {
namespace Dialog {

class ExeLanguage : public Executable {
public:
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;
};

}  // namespace Dialog
}  // namespace RZ
