// Decoding and normalisation of topic scripts, and the undoing of the comma padding.
#include "parser/ScriptNormalizer.h"

namespace RZ {
namespace Dialog {

namespace {
const QChar ideographicSpace(0x3000);
const QChar byteOrderMark(0xFEFF);
const QString comma = QStringLiteral(",");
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
  QString normalized = text + QLatin1Char('\n');
  normalized.replace(ideographicSpace, QLatin1Char(' '));
  normalized.replace(comma, paddedComma);
  return normalized;
}

QString ScriptNormalizer::unpadCommas(const QString& normalized) {
  QString text = normalized;
  text.replace(paddedComma, comma);
  return text;
}

}  // namespace Dialog
}  // namespace RZ
