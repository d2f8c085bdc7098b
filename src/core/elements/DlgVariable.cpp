// A dialog variable.
#include "core/elements/DlgVariable.h"

#include "core/elements/WordRule.h"
#include "data/DataManager.h"

namespace RZ {
namespace Dialog {

DlgVariable::DlgVariable(const QString& name, const boost::shared_ptr<DataManager>& dataManager)
    : DlgElement(name), dataManager(dataManager) {}

// Read from the data manager at each call, so a value pushed elsewhere is seen at the next match
// or instantiate.
QString DlgVariable::getValue() const { return dataManager ? dataManager->getVariable(text) : QString(); }

void DlgVariable::setValue(const QString& value) {
  if (dataManager) dataManager->pushVariable(text, value);
}

bool DlgVariable::isType(ElementKind kind) const { return kind == ElementKind::Variable; }

bool DlgVariable::match(const QString& token) {
  const QString value = getValue();
  // The empty test comes first, so an unset variable matches nothing, not even an empty token.
  return !value.isEmpty() && matchesWordRule(token, value);
}

OutputCommand DlgVariable::instantiate() {
  const QString value = getValue();
  return value.isEmpty() ? OutputCommand(ItemType::Unresolved, text) : OutputCommand(ItemType::Text, value);
}

bool DlgVariable::consume(QList<DlgElement*>& input, QString& capture, float* /*distance*/) {
  if (input.isEmpty() || !match(input.first()->getText())) return false;
  // The capture is the stored value, not the input token's text; the distance is left unwritten.
  capture = getValue();
  input.removeFirst();
  return true;
}

// A variable has no fixed spelling to strip from a string, so string consumption never succeeds.
bool DlgVariable::consumeString(QString& /*input*/, QString& /*capture*/) { return false; }

void DlgVariable::setServices(const boost::shared_ptr<DataManager>& manager, const ku::AnyObject&,
                              const ku::AnyObject&) {
  // An empty manager makes the variable read as empty from then on.
  dataManager = manager;
}

}  // namespace Dialog
}  // namespace RZ
