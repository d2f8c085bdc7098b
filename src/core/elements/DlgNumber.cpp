// A number token.
#include "core/elements/DlgNumber.h"

#include <algorithm>

namespace RZ {
namespace Dialog {

DlgNumber::DlgNumber(const QString& text) : DlgWord(text) {}

bool DlgNumber::match(const QString& token) { return token == text; }

bool DlgNumber::isNumber(const QString& text) {
  // Every word of a script is asked; the conversion costs hundreds of instructions, while the
  // only numbers without a digit are "nan", "inf", "+inf" and "-inf" (any case, blanks around).
  const bool digit = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
  if (!digit && (text.trimmed().size() > 4 || !text.contains(QLatin1Char('n'), Qt::CaseInsensitive)))
    return false;
  bool number = false;
  text.toFloat(&number);
  return number;
}

}  // namespace Dialog
}  // namespace RZ
