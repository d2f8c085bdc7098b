// The empty answer.
#include "core/elements/DlgEmpty.h"

namespace RZ {
namespace Dialog {

DlgEmpty::DlgEmpty(const QString& text) : DlgElement(text) {}

// Reports only the Empty kind, so no test for a word, function or other kind ever picks it.
bool DlgEmpty::isType(ElementKind kind) const { return kind == ElementKind::Empty; }

bool DlgEmpty::match(const QString&) { return false; }

// A text item whose text is empty, so the answer says nothing.
OutputCommand DlgEmpty::instantiate() { return OutputCommand(ItemType::Text, QString()); }

// Holds no services; any handed in are dropped.
void DlgEmpty::setServices(const boost::shared_ptr<DataManager>&, const ku::AnyObject&,
                           const ku::AnyObject&) {}

}  // namespace Dialog
}  // namespace RZ
