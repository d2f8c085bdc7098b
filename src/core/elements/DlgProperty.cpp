// An answer-order property.
#include "core/elements/DlgProperty.h"

namespace RZ {
namespace Dialog {

namespace {
QString orderName(int code) {
  if (code == Order::First) return "first";
  if (code == Order::Random) return "rand";
  return "seq";
}
}  // namespace

DlgProperty::DlgProperty(int code) : DlgElement(orderName(code)), code(code) {}

int DlgProperty::getProperty() const { return code; }

int DlgProperty::getDefaultProperty() { return Order::Sequential; }

bool DlgProperty::isType(int kind) const { return kind == ElementKind::Property; }

bool DlgProperty::match(const QString& token) { return token.isEmpty(); }

bool DlgProperty::isEqual(const DlgElement* other) const {
  const DlgProperty* property = static_cast<const DlgProperty*>(other);
  return text == property->text && code == property->code;
}

void DlgProperty::setServices(const boost::shared_ptr<DataManager>&, const ku::AnyObject&,
                              const ku::AnyObject&) {}

}  // namespace Dialog
}  // namespace RZ
