// Plain accessors of the parsed-statement record.
#include "parser/Instruction.h"

namespace RZ {
namespace Dialog {

// -1 is the "no source position" marker, the same one DialogParser passes for the "endTopic"
// record.
Instruction::Instruction() : column(-1), line(-1) {}

Instruction::Instruction(const QString& name, const QStringList& values, int column, int line)
    : name(name), values(values), column(column), line(line) {}

// The single value becomes a one-element list, so getValue(0) returns it; the "endTopic" record is
// built this way with the script path as its value.
Instruction::Instruction(const QString& name, const QString& value, int column, int line)
    : name(name), values(QStringList{value}), column(column), line(line) {}

QString Instruction::getName() const { return name; }
// QStringList::value returns an empty string for any index outside the list, negative ones
// included, so callers such as the include and overload look-ups need no bounds test.
QString Instruction::getValue(int index) const { return values.value(index); }
const QStringList& Instruction::getValues() const { return values; }
int Instruction::getColumn() const { return column; }
int Instruction::getLine() const { return line; }

}  // namespace Dialog
}  // namespace RZ
