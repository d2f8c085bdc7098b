// A punctuation token.
#include "core/elements/DlgPunctuation.h"

namespace RZ {
namespace Dialog {

DlgPunctuation::DlgPunctuation(const QString& text) : DlgWord(text) {}

const QString& DlgPunctuation::getSurfaceForm() const {
  // The result is a reference, so the fallback must outlive the call; a temporary empty string
  // would dangle.
  return text == "'" || text == "-" ? text : emptyText();
}

bool DlgPunctuation::isType(ElementKind kind) const { return kind == ElementKind::Punctuation; }

bool DlgPunctuation::match(const QString& token) { return token.isEmpty(); }

// Returning true without touching the input lets a pattern's punctuation be skipped rather than
// required in the input.
bool DlgPunctuation::consume(QList<DlgElement*>& /*input*/, QString& /*capture*/, float* /*distance*/) {
  return true;
}

bool DlgPunctuation::consumeString(QString& /*input*/, QString& /*capture*/) { return true; }

}  // namespace Dialog
}  // namespace RZ
