// The public parser: forwards to its private part and closes every instruction list.
#include "parser/DialogParser.h"

#include "parser/DialogParserPrivate.h"
#include "parser/InstructionNames.h"

namespace RZ {
namespace Dialog {

// `d` is created here and never reset, so the forwarding methods below can use it without a null
// test; the private constructor builds the include search folders.
DialogParser::DialogParser() : d(std::make_unique<DialogParserPrivate>()) {}

DialogParser::~DialogParser() = default;

bool DialogParser::parse(const QString& path, QList<Instruction>& instructions, QList<Error>& errors,
                         QStringList& includes) {
  const bool parsed = d->parse(path, instructions, errors, includes);
  // Added after the private parse whatever its answer, so each file's list ends with its own
  // "endTopic" whose one value is the script path.
  instructions.append(Instruction(QString::fromLatin1(InstructionName::EndTopic), path, -1, -1));
  return parsed;
}

bool DialogParser::parse(const QString& path, QList<Instruction>& instructions, QList<Error>& errors,
                         QStringList& includes, bool* overloaded) {
  const bool parsed = d->parse(path, instructions, errors, includes, overloaded);
  instructions.append(Instruction(QString::fromLatin1(InstructionName::EndTopic), path, -1, -1));
  // Only this overload adds the generic record: a file that cannot be opened ends with exactly one
  // error, this one; a blank script ends with "The script is empty" followed by this one.
  if (!parsed)
    errors.append(Error(path, QString(), 0, -1));
  return parsed;
}

void DialogParser::addSearchPath(const QString& folder) { d->addSearchPath(folder); }

// The reference points into the private part's map, so edits made through it last across calls.
QList<Instruction>& DialogParser::storedInstructions(const QString& name) {
  return d->storedInstructions(name);
}

}  // namespace Dialog
}  // namespace RZ
