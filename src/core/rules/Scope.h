// The sub-rules that the last matched rule opened. A match switches the matched rule's direct
// sub-rules on so that the next answer can match them; the next match switches them off again
// or, with a history depth above 0, silences them into an archive where they stay matchable at
// priority 0 until they are dropped. The depth is a process-wide setting.
#pragma once

#include "value/ArchiveAccess.h"

#include <QList>
#include <QSet>
#include <QStringList>

namespace RZ {
namespace Dialog {

class ModelRule;

class Scope {
private:
  RZ_ARCHIVE_ACCESS(Scope);

public:
  /// Empty, not kept.
  Scope();

  /// After a match of the rule (not null): drops the archived sets that hold it, archives or
  /// clears the open set by the depth, then opens the rule's direct sub-rules. A silenced rule
  /// opened again gets its priority back, leaves the archive and is announced as on. True when
  /// the rule has sub-rules.
  bool update(ModelRule* rule);
  /// The next clearing only forgets this request.
  void keep();
  /// Switches the open and the archived sub-rules off, unless keep was asked.
  void clear();
  /// Appends up to `count` example sentences of every open sub-rule.
  void getSentences(QStringList& sentences, int count) const;

  /// The process-wide history depth: how many silenced sets the archive keeps; 0 (the default)
  /// means none. A negative depth counts as 0.
  static void setDepth(int depth);
  static int getDepth();

private:
  /// Switches every rule of the set off (their sub-rules with them) and empties it.
  static void xDeactivate(QSet<ModelRule*>& rules);
  /// Tells the rules' listeners they are off and demotes them to priority 0; they stay active.
  static void xSilence(const QSet<ModelRule*>& rules);
  /// Takes the rule out of every archived set, dropping sets left empty; true when it was there.
  bool xUnarchive(ModelRule* rule);

  QSet<ModelRule*> current;         // sub-rules opened by the last update
  bool keepNext;                    // the next clearing only clears this flag
  QList<QSet<ModelRule*>> archive;  // silenced older scopes, oldest first; at most the depth
};

}  // namespace Dialog
}  // namespace RZ
