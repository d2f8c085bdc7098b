// Plain accessors of the parse-error record.
#include "parser/Error.h"

namespace RZ {
namespace Dialog {

// Column and line start at 0 here, not at the -1 that Instruction uses for no position.
Error::Error() : column(0), line(0) {}

// Each field takes its argument unchanged: DialogParser's failure record Error(path, "", 0, -1)
// carries the script path as both message and initial message, with an empty token.
Error::Error(const QString& message, const QString& token, int column, int line)
    : message(message), initialMessage(message), token(token), column(column), line(line) {}

Error::~Error() = default;

QString Error::getMessage() const { return message; }
QString Error::getInitialMessage() const { return initialMessage; }
QString Error::getToken() const { return token; }
int Error::getColumn() const { return column; }
int Error::getLine() const { return line; }
// The token, position and initial message keep their values.
void Error::setMessage(const QString& text) { message = text; }
void Error::setColumn(int value) { column = value; }
void Error::setLine(int value) { line = value; }

}  // namespace Dialog
}  // namespace RZ
