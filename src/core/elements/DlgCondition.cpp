// A test in an answer. Values are compared after simplifying blanks; the order operators compare
// single-precision numbers and are false when a side is not a number.
#include "core/elements/DlgCondition.h"

#include "data/DataManager.h"

namespace RZ {
namespace Dialog {

DlgCondition::DlgCondition(ItemType code, const QString& topic, const boost::shared_ptr<DataManager>& dataManager,
                           const QString& domain)
    : DlgFunction(QStringLiteral("condition"), code, topic), dataManager(dataManager), domain(domain) {}

// Without a data manager the test is false without looking at the arguments.
bool DlgCondition::evaluate() { return dataManager && xHolds(callParameters()); }

bool DlgCondition::xHolds(const QStringList& p) const {
  // With no argument there is no name to look up, so the test fails.
  if (!dataManager || p.isEmpty()) return false;
  // The first argument names the plain variable, or the preference inside `domain` when one is
  // set, both looked up under this topic.
  const QString value = domain.isEmpty() ? dataManager->getVariable(p[0], topic)
                                         : dataManager->getPreference(domain, p[0], topic);
  // Exists and NotExists need only the first argument and test whether the current value is empty.
  if (functionId == ItemType::ConditionNotExists) return value.isEmpty();
  if (functionId == ItemType::ConditionExists) return !value.isEmpty();
  // The other operators need a second argument and a set value: an unset variable is neither equal
  // nor different from anything.
  if (p.size() < 2 || value.isEmpty()) return false;
  switch (functionId) {
    // simplified() trims the ends and collapses inner blanks, so "a  b " equals "a b".
    case ItemType::ConditionEqual: return value.simplified() == p[1].simplified();
    case ItemType::ConditionDifferent: return value.simplified() != p[1].simplified();
    case ItemType::ConditionLess:
    case ItemType::ConditionGreater: {
      bool leftIsNumber = false, rightIsNumber = false;
      const float left = value.toFloat(&leftIsNumber);
      const float right = p[1].toFloat(&rightIsNumber);
      // With value "3.5" and argument "10", Less holds. With value "abc", both Less and Greater
      // are false.
      if (!leftIsNumber || !rightIsNumber) return false;
      return functionId == ItemType::ConditionLess ? left < right : left > right;
    }
    default: return false;
  }
}

bool DlgCondition::isType(ElementKind kind) const { return kind == ElementKind::Condition; }

bool DlgCondition::match(const QString& token) { return token.isEmpty() && evaluate(); }

OutputCommand DlgCondition::instantiate() {
  // The arguments are tested on the very item that is returned, so what passes is what was tested.
  const OutputCommand item = call();
  return xHolds(item.getParameters()) ? item : unresolved();
}

void DlgCondition::setServices(const boost::shared_ptr<DataManager>& manager, const ku::AnyObject&,
                               const ku::AnyObject&) {
  // An empty manager makes every later test false.
  dataManager = manager;
}

}  // namespace Dialog
}  // namespace RZ
