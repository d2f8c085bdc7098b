// Starts a rule of its type ("TRIGGER", "SUBDIALOG", "CONCEPT", ...). Sub-rules and case rules take
// their level from the header ("u2:" gives 2); "ERROR" and "TIMEOUT" case rules begin with the
// event "Dialog/CallResult/error" or "Dialog/CallResult/timeout".
#pragma once

#include "core/rules/Rule.h"
#include "model/Executable.h"

namespace RZ {
namespace Dialog {

class ExeRule : public Executable {
public:
  explicit ExeRule(RuleType ruleType);
  void execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) override;
  /// The level of a header such as "u3:" or "c1:": its second character as a digit; 0 when it is
  /// none.
  static int headerLevel(const QString& header);

private:
  RuleType ruleType;  // type of the rules it starts
};

}  // namespace Dialog
}  // namespace RZ
