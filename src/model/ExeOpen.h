// Opens a group of its kind (instructions "RULEQUOTEBEGIN", "RULEORBEGIN", "RULEOPTIONALBEGIN").
#pragma once

#include "matching/BnfBuilder.h"
#include "model/Executable.h"

namespace RZ {
namespace Dialog {

class ExeOpen : public Executable {
public:
  explicit ExeOpen(BnfGroup groupKind);
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;

private:
  BnfGroup groupKind;  // a quote is a sequence
};

}  // namespace Dialog
}  // namespace RZ
