// Opens a group of its kind (instructions "RULEQUOTEBEGIN", "RULEORBEGIN", "RULEOPTIONALBEGIN").
#pragma once

#include "model/Executable.h"

namespace RZ {
namespace Dialog {

class ExeOpen : public Executable {
public:
  explicit ExeOpen(int groupKind);
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;

private:
  int groupKind;  // a BnfGroup code: a quote is a sequence
};

}  // namespace Dialog
}  // namespace RZ
