/*
 * Wraps an RZError with the 1-based script line of the instruction that raised it.
 */
#include "model/InstructionError.h"

namespace RZ {
namespace Dialog {

InstructionError::InstructionError(const RZError& error, int line) : RZError(error), line(line) {}

int InstructionError::getLine() const { return line; }

}  // namespace Dialog
}  // namespace RZ
