// The state behind DialogParser: the folders in which include files are looked up, and the steps
// of one parse (read, normalise, run the grammar, resolve includes, test the overload line).
// Search folders are tried front to back; a folder added later goes to the front, so the folders
// of the scripts parsed so far come first (the latest first), then the package folders under the
// user-writable data path, then the platform data folders' "dialog/concept/", then the SDK's.
#pragma once

#include "parser/Error.h"
#include "parser/Instruction.h"
#include "parser/ParserErrorCollector.h"

#include <QDir>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace RZ {
namespace Dialog {

class DialogParserPrivate {
public:
  /// Builds the search folders from the platform's data paths, SDK folder and user data path.
  DialogParserPrivate();

  /// Reads and parses the script at `path` (see DialogParser::parse), appending to the lists;
  /// answers false when the file cannot be opened or does not parse.
  bool parse(const QString& path, QList<Instruction>& instructions, QList<Error>& errors,
             QStringList& includes);
  /// As above; on success `overloaded` (when not null) receives `overload` of the script's
  /// instructions; on failure it is left as it was.
  bool parse(const QString& path, QList<Instruction>& instructions, QList<Error>& errors,
             QStringList& includes, bool* overloaded);
  /// With an empty path, appends each platform data folder + "/dialog/concept/" and the SDK
  /// folder + "/share/velkor/dialog/concept" (no duplicate test). Otherwise puts the folder at
  /// the front unless an equal folder is already present, which then keeps its place.
  void addSearchPath(const QString& folder);
  /// Looks up every "INCLUDE" of `instructions` (see `findInclude`); always true.
  bool resolveIncludes(ParserErrorCollector& collector,
                       const QList<Instruction>& instructions, QStringList& includes);
  /// Appends the first existing path of the include's name relative to a search folder (an
  /// absolute name stands for itself) to `includes` and answers true; when no folder holds it,
  /// commits Error("File " name " incorrect", name, the include's column, -1) and answers false.
  bool findInclude(const Instruction& include, ParserErrorCollector& collector,
                   QStringList& includes);
  /// True when an "OVERLOAD" instruction names the topic (the first value of the first
  /// instruction); every other overload name is logged at info level.
  bool overload(const QList<Instruction>& instructions);
  /// The instructions stored under `name`, an empty list being stored first when absent.
  QList<Instruction>& storedInstructions(const QString& name);
  /// Kept beside storedInstructions; nothing in the system calls it yet.
  bool hasStoredInstructions(const QString& name) const;
  /// Stores `instructions` under `name` unless the name is present.
  /// Kept beside storedInstructions; nothing in the system calls it yet.
  void storeInstructions(const QString& name, const QList<Instruction>& instructions);
  /// The search folders in search order.
  const QList<QDir>& searchFolders() const;

private:
  QList<QDir> searchPaths;                           // tried front to back; no folder twice
  QSet<QString> addedFolders;                        // absolute path of every folder in searchPaths
  QMap<QString, QList<Instruction>> storedByName;    // instruction lists by name
};

}  // namespace Dialog
}  // namespace RZ
