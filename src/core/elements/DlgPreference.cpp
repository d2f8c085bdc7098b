// A stored preference.
#include "core/elements/DlgPreference.h"

#include "data/DataManager.h"
#include "platform/Log.h"

namespace RZ {
namespace Dialog {

DlgPreference::DlgPreference(const QString& text, const boost::shared_ptr<DataManager>& dataManager)
    : DlgElement(text), dataManager(dataManager) {
  // The domain is computed once here because every value lookup needs it.
  xSetDomain();
}

void DlgPreference::xSetDomain() {
  // For example, "music/volume" gives the domain "music" and "a/b/c" gives "a". "volume" alone has
  // one part and takes the fallback, and a leading "/" gives an empty domain.
  const QStringList parts = text.split('/');
  if (parts.size() >= 2) {
    domain = parts.first();
    return;
  }
  KU_LOG_AT(ku::log::Level::Info, "DlgPreference", "RZ::Dialog::DlgPreference::xSetDomain")
      << "No domain name has been set";
  domain = QStringLiteral("NoDomain");
}

QString DlgPreference::getDomain() const { return domain; }

QString DlgPreference::getValue() const {
  // The key is the whole text with its domain prefix, not only the part after the "/".
  return dataManager ? dataManager->getPreference(domain, text) : QString();
}

void DlgPreference::setValue(const QString& value) {
  // Only the text is passed here, not the domain.
  if (dataManager) dataManager->pushPreference(text, value);
}

bool DlgPreference::isType(ElementKind kind) const { return kind == ElementKind::Preference; }

// The data manager is asked at each match, so a value set during the dialog takes effect at once.
bool DlgPreference::match(const QString& token) { return token.isEmpty() && !getValue().isEmpty(); }

OutputCommand DlgPreference::instantiate() {
  const QString value = getValue();
  // The unresolved item carries the text, so it still names the preference.
  return value.isEmpty() ? OutputCommand(ItemType::Unresolved, text) : OutputCommand(ItemType::Text, value);
}

bool DlgPreference::isEqual(const DlgElement* other) const {
  const DlgPreference* preference = static_cast<const DlgPreference*>(other);
  // The domain follows from the text, yet both are compared.
  return text == preference->text && domain == preference->domain;
}

void DlgPreference::setServices(const boost::shared_ptr<DataManager>& manager, const ku::AnyObject&,
                                const ku::AnyObject&) {
  dataManager = manager;
}

}  // namespace Dialog
}  // namespace RZ
