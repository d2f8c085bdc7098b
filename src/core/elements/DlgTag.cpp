// A rule label.
#include "core/elements/DlgTag.h"

#include "core/elements/RuleReference.h"

namespace RZ {
namespace Dialog {

DlgTag::DlgTag(const QString& name) : DlgElement(name), active(true) {}

void DlgTag::setActive(bool on) { active = on; }

bool DlgTag::isActive() const { return active; }

void DlgTag::addRule(int id) { rules.append(id); }

QList<int> DlgTag::getRules() const { return rules; }

int DlgTag::getRule(int index) const {
  // The helper gets the log category, this function's name and the label's text for its message;
  // an id added twice fills two indexes.
  return pointedRule(rules, index, "Dialog.DlgTag", "RZ::Dialog::DlgTag::getRule", "The tag ", text);
}

bool DlgTag::isType(ElementKind kind) const { return kind == ElementKind::Tag; }

// Only the empty token passes, and only while active, so setActive(false) closes every path
// through the label.
bool DlgTag::match(const QString& token) { return active && token.isEmpty(); }

OutputCommand DlgTag::instantiate() {
  return OutputCommand(active ? ItemType::ActiveTag : ItemType::Unresolved, text);
}

bool DlgTag::isEqual(const DlgElement* other) const {
  // The cast is unchecked: the caller must pass a DlgTag.
  const DlgTag* tag = static_cast<const DlgTag*>(other);
  return active == tag->active && rules == tag->rules;
}

// A label uses no service.
void DlgTag::setServices(const boost::shared_ptr<DataManager>&, const ku::AnyObject&,
                         const ku::AnyObject&) {}

}  // namespace Dialog
}  // namespace RZ
