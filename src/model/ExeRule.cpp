// A rule header carries its level as its second character; case rules raised by a call's outcome
// start with the outcome's event.
#include "model/ExeRule.h"

#include "core/elements/DlgElement.h"
#include "core/rules/ModelRule.h"
#include "model/ModelBuilder.h"

namespace RZ {
namespace Dialog {

ExeRule::ExeRule(RuleType ruleType) : ruleType(ruleType) {}

int ExeRule::headerLevel(const QString& header) {
  // The character after the rule's letter, when the closing ':' still follows it.
  const QChar level = header.size() > 2 ? header.at(1) : QChar();
  return level >= QLatin1Char('0') && level <= QLatin1Char('9') ? level.unicode() - '0' : 0;
}

void ExeRule::execute(boost::shared_ptr<ModelBuilder> builder, const Instruction& instruction) {
  const bool leveled = ruleType == RuleType::SubRule || ruleType == RuleType::Case;
  const int level = leveled ? headerLevel(instruction.getValue(0)) : 0;
  builder->newRule(instruction.getColumn(), instruction.getLine(), ruleType, level);
  if (ruleType == RuleType::Case && instruction.getName() != "CASE")
    builder->addElement("Dialog/CallResult/" + instruction.getName().toLower(), ElementKind::Event);
}

}  // namespace Dialog
}  // namespace RZ
