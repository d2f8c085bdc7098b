// Writes an export of the model (automaton picture, speech grammar, translation template) so
// that a reader never finds a half-written file: the bytes go to a temporary file beside the
// target, which replaces the target only once every byte is on disk. A failure is logged with
// the target's path and leaves the earlier file, if any, as it was.
#pragma once

#include <QByteArray>
#include <QString>

namespace RZ {
namespace Dialog {

class ExportFile {
public:
  /// Writes the bytes to `path`, replacing the file there; true on success. On failure logs an
  /// error naming the path and the reason, and answers false; no temporary file stays behind.
  static bool write(const QString& path, const QByteArray& bytes);
};

}  // namespace Dialog
}  // namespace RZ
