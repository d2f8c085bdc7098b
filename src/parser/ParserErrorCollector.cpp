// Pending error, commit and resolution of parse errors. Offsets and columns count UTF-8 bytes, so
// the line start is searched in the script's bytes, never in its UTF-16 units.
#include "parser/ParserErrorCollector.h"

namespace RZ {
namespace Dialog {

// Nothing is pending at first, and line stays 0 until the first setError.
ParserErrorCollector::ParserErrorCollector() : column(NothingPending), line(0) {}

void ParserErrorCollector::reset() { column = NothingPending; }

void ParserErrorCollector::clear() {
  column = NothingPending;
  lastPositionedMessage.clear();
}

void ParserErrorCollector::setError(const QString& text, const QString& tokenText, int at, int atLine) {
  message = text;
  token = tokenText;
  column = at;
  line = atLine;
  if (at != NoPosition)
    lastPositionedMessage = text;
}

// Column, message and line are left as they are, so a second commit without a new setError appends
// the same message and position again, this time with an empty token.
void ParserErrorCollector::commitError() {
  if (column == NothingPending)
    return;
  errors.append(Error(message, token, column, line));
  token.clear();
}

QList<Error> ParserErrorCollector::getErrors() const { return errors; }

void ParserErrorCollector::addError(const Error& error) { errors.append(error); }

int ParserErrorCollector::errorCount() const { return errors.size(); }

// With no committed errors, the last positioned message is given even when that error was never
// committed or was dropped by reset.
QString ParserErrorCollector::errorText() const {
  if (errors.isEmpty())
    return lastPositionedMessage;
  QString text;
  for (const Error& error : errors)
    text += error.getMessage() + "\n";
  return text;
}

// A second call would subtract the line start again from columns that are already within their
// line.
void ParserErrorCollector::resolveErrors(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  QList<Error> resolved;
  for (const Error& error : errors) {
    if (error.getColumn() == NoPosition) {
      resolved.append(error);
      continue;
    }
    const int inLine = columnInLine(utf8, error.getColumn(), error.getLine());
    // The stored message is replaced by formatError with no extra text, so the grammar's own
    // wording is dropped, while the token and line are kept.
    resolved.append(Error(formatError(QString(), error.getToken(), error.getLine(), inLine),
                          error.getToken(), inLine, error.getLine()));
  }
  errors = resolved;
}

QString ParserErrorCollector::formatError(const QString& extra, const QString& tokenText, int atLine,
                                          int atColumn) {
  return QStringLiteral(" unexpected \"") + tokenText + QStringLiteral("\" at line ") +
         QString::number(atLine) + QStringLiteral(" (character ") + QString::number(atColumn) +
         QStringLiteral(") ") + extra;
}

int ParserErrorCollector::columnInLine(const QString& text, int offset, int atLine) {
  return columnInLine(text.toUtf8(), offset, atLine);
}

int ParserErrorCollector::columnInLine(const QByteArray& utf8, int offset, int atLine) {
  // A search past the last line break finds nothing (-1), so the next one starts over.
  int position = -1;
  for (int i = 1; i < atLine; ++i)
    position = utf8.indexOf('\n', position + 1);
  return offset - (position + 1);
}

QString ParserErrorCollector::getLastPositionedMessage() const { return lastPositionedMessage; }
QString ParserErrorCollector::getMessage() const { return message; }
QString ParserErrorCollector::getToken() const { return token; }
int ParserErrorCollector::getColumn() const { return column; }
int ParserErrorCollector::getLine() const { return line; }

}  // namespace Dialog
}  // namespace RZ
