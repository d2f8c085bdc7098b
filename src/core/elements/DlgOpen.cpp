// The open wildcard.
#include "core/elements/DlgOpen.h"

namespace RZ {
namespace Dialog {

namespace {
// A function-local static builds the text once on first use, so getSurfaceForm can hand out a
// reference that outlives the call.
const QString& surface() {
  static const QString form("<...>");
  return form;
}
}  // namespace

DlgOpen::DlgOpen(const QString& text) : DlgElement(text) {}

const QString& DlgOpen::getSurfaceForm() const { return surface(); }

OutputCommand DlgOpen::instantiate() { return OutputCommand(ItemType::Text, surface()); }

bool DlgOpen::isType(ElementKind kind) const { return kind == ElementKind::Open; }

bool DlgOpen::match(const QString& token) { return !token.isEmpty(); }

bool DlgOpen::consume(QList<DlgElement*>& input, QString& capture, float*) {
  if (input.isEmpty()) return false;
  const DlgElement* first = input.first();
  // Any other element stops the wildcard. On false the input list is left unchanged.
  if (!first->isType(ElementKind::Word) && !first->isType(ElementKind::Punctuation)) return false;
  capture = first->getText();
  // Removing the element is what advances the input; each further word needs another pass over the
  // wildcard.
  input.removeFirst();
  return true;
}

bool DlgOpen::consumeString(QString&, QString&) { return false; }

double DlgOpen::getInsertWeight() const { return 1.0; }

double DlgOpen::getDeleteWeight() const { return 1.0; }

void DlgOpen::setServices(const boost::shared_ptr<DataManager>&, const ku::AnyObject&,
                          const ku::AnyObject&) {}

}  // namespace Dialog
}  // namespace RZ
