// Gathers the errors of one grammar run. A grammar's error routine records one pending error with
// the token's absolute byte offset in the script; the parse pipeline then commits it into the
// error list and resolves every stored offset into a column within its line, rewriting the
// message into the form the driver logs. The pipeline also reports missing include files here.
#pragma once

#include "parser/Error.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace RZ {
namespace Dialog {

class ParserErrorCollector {
public:
  /// Column of the pending error when nothing is pending.
  static constexpr int NothingPending = -2;
  /// Column of a pending error that has no position.
  static constexpr int NoPosition = -1;

  /// Empty texts and list, nothing pending.
  ParserErrorCollector();

  /// Drops the pending error; the other fields stay.
  void reset();
  /// Drops the pending error and forgets the last positioned message.
  void clear();
  /// Records the pending error. A column other than -1 also makes the message the last
  /// positioned one; column -1 leaves that untouched.
  void setError(const QString& message, const QString& token, int column, int line);
  /// Appends the pending error (when there is one) to the list and empties the pending token;
  /// message, column and line stay pending.
  void commitError();
  /// A copy of the committed errors, in commit order.
  QList<Error> getErrors() const;
  /// Appends an error to the committed list.
  void addError(const Error& error);
  int errorCount() const;
  /// Every committed message followed by "\n"; with nothing committed, the last positioned
  /// message alone.
  QString errorText() const;
  /// Rewrites every committed error against the script text: its offset becomes the column
  /// within its line and its message the resolved form of `formatError`. Errors without a
  /// position (column -1) stay as they are.
  void resolveErrors(const QString& text);

  /// " unexpected "token" at line L (character C) " followed by `extra`.
  static QString formatError(const QString& extra, const QString& token, int line, int column);
  /// The 1-based byte column within line `line` of the byte offset `offset` of the text's UTF-8
  /// form: the offset minus the byte index at which the line begins.
  static int columnInLine(const QString& text, int offset, int line);
  /// The same over the UTF-8 bytes themselves.
  static int columnInLine(const QByteArray& utf8, int offset, int line);

  QString getLastPositionedMessage() const;
  QString getMessage() const;
  QString getToken() const;
  int getColumn() const;
  int getLine() const;

private:
  QString lastPositionedMessage;  // message of the latest pending error that had a position
  QString message;                // the pending error's message
  QString token;                  // the pending error's token; emptied by each commit
  int column;                     // NothingPending, NoPosition, or the token's byte offset
  int line;                       // the pending error's line
  QList<Error> errors;            // committed errors, in commit order
};

}  // namespace Dialog
}  // namespace RZ
