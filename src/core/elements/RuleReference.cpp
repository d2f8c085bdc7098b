// The rule-id list of labels and input references.
#include "core/elements/RuleReference.h"

#include "platform/Log.h"

namespace RZ {
namespace Dialog {

int pointedRule(const QList<int>& rules, int index, const char* category, const char* function,
                const QString& kind, const QString& name) {
  if (!rules.isEmpty()) return rules.at(index);
  KU_LOG_AT(ku::log::Level::Warning, category, function) << kind << name << "does not point to any rule";
  return -1;
}

}  // namespace Dialog
}  // namespace RZ
