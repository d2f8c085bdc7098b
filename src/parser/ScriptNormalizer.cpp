// Decoding and normalisation of topic scripts, and the undoing of the comma padding.
#include "parser/ScriptNormalizer.h"

namespace RZ {
namespace Dialog {

namespace {
const QChar ideographicSpace(0x3000);
const QChar byteOrderMark(0xFEFF);
const QChar comma(QLatin1Char(','));
const QString commaText = QStringLiteral(",");
const QString paddedComma = QStringLiteral(" , ");
}  // namespace

QString ScriptNormalizer::decode(const QByteArray& bytes) {
  // The pointer-and-size form keeps the bytes after a NUL (the QByteArray form stops there).
  QString text = QString::fromUtf8(bytes.constData(), bytes.size());
  if (text.startsWith(byteOrderMark))
    text.remove(0, 1);
  return text;
}

QString ScriptNormalizer::normalize(const QString& text) {
  // One pass into a string of the final size: replacing in place would move the rest of the text
  // once per comma.
  QString normalized(text.size() + text.count(comma) * 2 + 1, Qt::Uninitialized);
  QChar* out = normalized.data();
  for (const QChar c : text) {
    if (c == comma) {
      *out++ = QLatin1Char(' ');
      *out++ = comma;
      *out++ = QLatin1Char(' ');
    } else {
      *out++ = c == ideographicSpace ? QChar(QLatin1Char(' ')) : c;
    }
  }
  *out = QLatin1Char('\n');
  return normalized;
}

QString ScriptNormalizer::unpadCommas(const QString& normalized) {
  QString text = normalized;
  text.replace(paddedComma, commaText);
  return text;
}

bool ScriptNormalizer::isBlank(const QString& text) {
  bool comment = false;  // inside a comment, which ends with its line
  for (const QChar c : text) {
    if (c == QLatin1Char('\n'))
      comment = false;
    else if (c == QLatin1Char('#'))
      comment = true;
    else if (!comment && c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\r'))
      return false;
  }
  return true;
}

}  // namespace Dialog
}  // namespace RZ
