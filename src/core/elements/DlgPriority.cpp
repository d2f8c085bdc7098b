// The "lessPriority" marker.
#include "core/elements/DlgPriority.h"

namespace RZ {
namespace Dialog {

DlgPriority::DlgPriority() : DlgElement("lessPriority") {}

bool DlgPriority::isType(ElementKind kind) const { return kind == ElementKind::Priority; }

// Only the empty token passes, so the marker takes no input.
bool DlgPriority::match(const QString& token) { return token.isEmpty(); }

// This compares addresses, so a second instance with the same text is still unequal.
bool DlgPriority::isEqual(const DlgElement* other) const { return this == other; }

void DlgPriority::setServices(const boost::shared_ptr<DataManager>&, const ku::AnyObject&,
                              const ku::AnyObject&) {}

}  // namespace Dialog
}  // namespace RZ
