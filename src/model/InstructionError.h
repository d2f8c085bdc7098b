// The error of one instruction of a topic script: the RZError its handler raised, with the script
// line of the instruction, so that whoever reports a failed load can point at the line.
#pragma once

#include "value/RZError.h"

namespace RZ {
namespace Dialog {

class InstructionError : public RZError {
public:
  /// Keeps the text of `error` unchanged; `line` is the instruction's 1-based line, or -1.
  InstructionError(const RZError& error, int line);

  int getLine() const;

private:
  int line;  // line of the failed instruction in its script, or -1
};

}  // namespace Dialog
}  // namespace RZ
