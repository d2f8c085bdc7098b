// The "exact" marker.
#include "core/elements/DlgExact.h"

namespace RZ {
namespace Dialog {

DlgExact::DlgExact() : DlgElement("exact") {}

bool DlgExact::isType(ElementKind kind) const { return kind == ElementKind::Exact; }

// Only the empty token matches, so the marker is passed where no word is read.
bool DlgExact::match(const QString& token) { return token.isEmpty(); }

// Takes no services.
void DlgExact::setServices(const boost::shared_ptr<DataManager>&, const ku::AnyObject&,
                           const ku::AnyObject&) {}

}  // namespace Dialog
}  // namespace RZ
