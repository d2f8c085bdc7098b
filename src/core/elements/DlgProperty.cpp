// An answer-order property.
#include "core/elements/DlgProperty.h"

namespace RZ {
namespace Dialog {

namespace {
// Every code other than First and Random maps to "seq", including out-of-range codes read back
// through propertyModeFromCode.
QString orderName(PropertyMode code) {
  if (code == PropertyMode::First) return "first";
  if (code == PropertyMode::Random) return "rand";
  return "seq";
}
}  // namespace

DlgProperty::DlgProperty(PropertyMode code) : DlgElement(orderName(code)), code(code) {}

PropertyMode DlgProperty::getProperty() const { return code; }

PropertyMode DlgProperty::getDefaultProperty() { return PropertyMode::Sequential; }

bool DlgProperty::isType(ElementKind kind) const { return kind == ElementKind::Property; }

bool DlgProperty::match(const QString& token) { return token.isEmpty(); }

bool DlgProperty::isEqual(const DlgElement* other) const {
  const DlgProperty* property = static_cast<const DlgProperty*>(other);
  // Two out-of-range codes both have the text "seq" but different codes, so the code is compared
  // as well as the text.
  return text == property->text && code == property->code;
}

void DlgProperty::setServices(const boost::shared_ptr<DataManager>&, const ku::AnyObject&,
                              const ku::AnyObject&) {}

}  // namespace Dialog
}  // namespace RZ
