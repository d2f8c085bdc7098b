// A context call.
#include "core/elements/DlgContext.h"

namespace RZ {
namespace Dialog {

DlgContext::DlgContext(const QString& text, ItemType functionId, const QString& topic)
    : DlgFunction(text, functionId, topic) {}

bool DlgContext::isType(ElementKind kind) const { return kind == ElementKind::Context; }

// Equality is by identity, so two distinct context calls are never equal labels, whatever their
// text and id.
bool DlgContext::isEqual(const DlgElement* other) const { return this == other; }

}  // namespace Dialog
}  // namespace RZ
