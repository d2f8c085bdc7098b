// An assignment in an answer.
#include "core/elements/DlgAffectation.h"

#include "data/DataManager.h"

namespace RZ {
namespace Dialog {

DlgAffectation::DlgAffectation(const QString& topic, int ruleId,
                               const boost::shared_ptr<DataManager>& dataManager, const QString& domain)
    : DlgFunction(QStringLiteral("affectation"), ItemType::Affectation, topic), dataManager(dataManager),
      ruleId(ruleId), domain(domain) {}

// The cast assumes other is an affectation. When this one has no domain, it equals an affectation
// with any domain whose other fields match.
bool DlgAffectation::equals(const DlgElement* other) const {
  const DlgAffectation* affectation = static_cast<const DlgAffectation*>(other);
  return text == affectation->text && functionId == affectation->functionId && topic == affectation->topic &&
         ruleId == affectation->ruleId && (domain.isEmpty() || domain == affectation->domain);
}

QPair<QString, QString> DlgAffectation::getNameAndValue() {
  const QStringList parameters = callParameters();
  // A missing parameter comes back as an empty string from value().
  return qMakePair(parameters.value(0), parameters.value(1));
}

int DlgAffectation::getRuleId() const { return ruleId; }

bool DlgAffectation::isType(ElementKind kind) const { return kind == ElementKind::Affectation; }

// Without a data manager the call's item is returned and nothing is pushed. Otherwise the name and
// value are pushed as a variable, or as a preference when a domain is set.
OutputCommand DlgAffectation::instantiate() {
  OutputCommand item = call();
  if (!dataManager) return item;
  const QStringList parameters = item.getParameters();
  if (domain.isEmpty()) {
    dataManager->pushVariable(parameters.value(0), parameters.value(1));
    return item;
  }
  dataManager->pushPreference(parameters.value(0), parameters.value(1));
  // With parameters ("x", "1") and domain "d", the item carries ("x", "1", "d"), with the topic in
  // its reserved field.
  OutputCommand withDomain(functionId, QStringList(parameters) << domain);
  withDomain.setReserved1(topic);
  return withDomain;
}

// Pops the name taken from the call parameters from the same store that instantiate pushed to, the
// variable or the preference store.
void DlgAffectation::execute() {
  if (!dataManager) return;
  const QString name = callParameters().value(0);
  if (domain.isEmpty())
    dataManager->popVariable(name);
  else
    dataManager->popPreference(name);
}

// Only the data manager is kept; the other two services are ignored.
void DlgAffectation::setServices(const boost::shared_ptr<DataManager>& manager, const ku::AnyObject&,
                                 const ku::AnyObject&) {
  dataManager = manager;
}

}  // namespace Dialog
}  // namespace RZ
