// A file written under a temporary name beside its target and put in the target's place only when
// complete: the target is either absent, the previous complete file or the new complete one,
// never a partial one. The temporary file is hidden (its name begins with "."), made afresh (an
// existing file of that name is never opened) and written through the descriptor that made it:
// opening it again with truncation would have the file system write it out at the close and again
// at the rename over an earlier file, one wait per replaced file. It is removed when the file is
// not committed, and also when the process is interrupted by a signal once removeOnInterrupt()
// was called. The process holds at most one uncommitted file at a time for that last purpose.
// A run killed outright cannot remove its file; the next file made for the same target removes
// it: the temporary name carries the writer's process id, so a file whose writer has ended is
// told from one that a live run is still writing.
#pragma once

#include <QFile>
#include <QString>

namespace RZ {
namespace Dialog {

class PendingFile {
public:
  /// Makes the empty temporary file beside `target` and opens it for writing; error() says why
  /// when that fails. First removes the target's temporary files that ended processes left: the
  /// regular files named exactly as this class names them whose process id no process holds
  /// (an id taken again by a live process keeps its file until that one ends). Files of live
  /// processes, of other targets and of other names are left alone; a file that cannot be
  /// removed stays as it is.
  explicit PendingFile(const QString& target);
  /// Closes and removes the temporary file unless it was committed.
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  /// The temporary file, open for writing when it could be made.
  QFile& file();
  /// The temporary file's path; empty when it could not be made.
  QString path() const;
  /// Closes the temporary file and renames it over the target; false (see error()) when either
  /// fails, or when the file was never made.
  bool commit();
  /// The system's reason of the last failure.
  QString error() const;

  /// Has SIGINT, SIGTERM and SIGHUP remove the uncommitted file before the process ends as the
  /// signal would end it; signals the process ignores stay ignored.
  static void removeOnInterrupt();

private:
  /// Closes and removes the temporary file; the path is empty afterwards.
  void discard();

  QString target;         // the file to replace
  QString temporaryPath;  // the file being written, empty when none could be made
  QFile temporary;        // open on the descriptor that made it
  QString reason;         // why the last step failed
  bool committed;         // the temporary file became the target
};

}  // namespace Dialog
}  // namespace RZ
