// An input reference.
#include "core/elements/DlgIn.h"

#include "core/elements/RuleReference.h"

namespace RZ {
namespace Dialog {

DlgIn::DlgIn(const QString& name) : DlgElement(name) {}

void DlgIn::addRule(int id) { rules.append(id); }

QList<int> DlgIn::getRules() const { return rules; }

int DlgIn::getRule(int index) const {
  // pointedRule does the bounds check and the warning; the category and the message prefix name
  // this class.
  return pointedRule(rules, index, "Dialog.DlgIn", "RZ::Dialog::DlgIn::getRule", "The input ", text);
}

bool DlgIn::isType(ElementKind kind) const { return kind == ElementKind::In; }

bool DlgIn::match(const QString&) { return false; }

bool DlgIn::isEqual(const DlgElement* other) const {
  // The static cast relies on the caller having checked that other is an input reference. The rule
  // lists compare in order, so the same ids added in another order make the elements unequal.
  const DlgIn* in = static_cast<const DlgIn*>(other);
  return text == in->text && rules == in->rules;
}

void DlgIn::setServices(const boost::shared_ptr<DataManager>&, const ku::AnyObject&,
                        const ku::AnyObject&) {}

}  // namespace Dialog
}  // namespace RZ
