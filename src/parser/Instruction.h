// One parsed statement of a topic script: a name ("newTopic", "word", "TRIGGER", ...), its
// values, and where it stood: `column` is the 1-based byte offset of its token in the whole
// normalised script (never reset at a line break) and `line` its 1-based line; both are -1 for an
// instruction made without a source position. The hand-over from the parser to the model builder.
#pragma once

#include <QString>
#include <QStringList>

namespace RZ {
namespace Dialog {

class Instruction {
public:
  /// Empty name and values, no position.
  Instruction();
  Instruction(const QString& name, const QStringList& values, int column, int line);
  Instruction(const QString& name, const QString& value, int column, int line);

  QString getName() const;
  /// The value at `index`; "" outside the value list.
  QString getValue(int index) const;
  const QStringList& getValues() const;
  int getColumn() const;
  int getLine() const;

private:
  QString name;        // the instruction name
  QStringList values;  // its values; most instructions carry exactly one
  int column;          // byte offset of the token in the whole script, or -1
  int line;            // 1-based line of the token, or -1
};

}  // namespace Dialog
}  // namespace RZ
