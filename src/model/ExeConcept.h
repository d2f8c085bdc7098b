// Adds a concept reference to the pattern (instruction "wordConcept").
#pragma once

#include "model/Executable.h"

namespace RZ {
namespace Dialog {

class ExeConcept : public Executable {
public:
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;
};

}  // namespace Dialog
}  // namespace RZ
