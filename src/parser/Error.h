// One parse or include error of a topic script. While pending in the error collector the column is
// the token's byte offset in the whole script; once resolved against the script text it is the
// column within its line and the message reads " unexpected "token" at line L (character C) ".
#pragma once

#include <QString>

namespace RZ {
namespace Dialog {

class Error {
public:
  /// Empty texts, column and line 0.
  Error();
  /// `message` and `initialMessage` both take the message.
  Error(const QString& message, const QString& token, int column, int line);
  virtual ~Error();
  Error(const Error& other) = default;
  Error& operator=(const Error& other) = default;

  QString getMessage() const;
  QString getInitialMessage() const;
  QString getToken() const;
  int getColumn() const;
  int getLine() const;

  /// Replaces the message only; the initial message keeps the constructor's text.
  void setMessage(const QString& message);
  /// Both are kept in the class's interface for hosts; nothing in the system calls them yet.
  void setColumn(int column);
  void setLine(int line);

private:
  QString message;         // the text the driver logs
  QString initialMessage;  // the message as first made
  QString token;           // the offending token, or the include file name
  int column;              // byte offset in the script, or column in the line once resolved
  int line;                // 1-based line, or -1
};

}  // namespace Dialog
}  // namespace RZ
