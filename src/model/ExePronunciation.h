// Records a word's pronunciation for the grammar export (instruction "pronunciation", whose value
// is the word, a "/" and the pronunciation).
#pragma once

#include "model/Executable.h"

namespace RZ {
namespace Dialog {

class ExePronunciation : public Executable {
public:
  /// Adds the pair when the value holds exactly one "/"; anything else is dropped silently.
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;
};

}  // namespace Dialog
}  // namespace RZ
