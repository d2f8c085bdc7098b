// A number token.
#include "core/elements/DlgNumber.h"

namespace RZ {
namespace Dialog {

DlgNumber::DlgNumber(const QString& text) : DlgWord(text) {}

bool DlgNumber::match(const QString& token) { return token == text; }

}  // namespace Dialog
}  // namespace RZ
