// The script parser's public face: given the path of one topic script it answers the instruction
// list the model builder executes, the errors of a failed parse or of missing include files, and
// the paths of the include files it found. One parser serves every file of a run; its include
// search folders only grow. Each parse has its own scanner and grammar state, so parsers on
// different threads run at once; one parser object is used by one thread at a time.
#pragma once

#include "parser/Error.h"
#include "parser/Instruction.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace RZ {
namespace Dialog {

class DialogParserPrivate;

class DialogParser {
public:
  /// Builds the include search folders from the platform's data paths.
  DialogParser();
  ~DialogParser();
  DialogParser(const DialogParser&) = delete;
  DialogParser& operator=(const DialogParser&) = delete;

  /// Parses the script at `path`, appending to the three lists: its instructions, the errors
  /// (one resolved parse error, or one error per missing include file) and the include files
  /// found. Answers false when the file cannot be opened (logged, no error record) or does not
  /// parse; whatever the result, appends ("endTopic", [path], -1, -1) last.
  bool parse(const QString& path, QList<Instruction>& instructions, QList<Error>& errors,
             QStringList& includes);
  /// As above; on success `overloaded` receives whether an "overload:" line names the topic
  /// itself. When the result is false, also appends Error(path, "", 0, -1).
  bool parse(const QString& path, QList<Instruction>& instructions, QList<Error>& errors,
             QStringList& includes, bool* overloaded);
  /// Adds a folder in front of the include search folders, unless it is already among them.
  void addSearchPath(const QString& folder);
  /// The instructions stored under `name`; an empty list when none are.
  QList<Instruction>& storedInstructions(const QString& name);

private:
  std::unique_ptr<DialogParserPrivate> d;  // never null
};

}  // namespace Dialog
}  // namespace RZ
