// QSaveFile gives the temporary file in the target's folder and the rename on commit.
#include "model/ExportFile.h"

#include "platform/Log.h"

#include <QSaveFile>

namespace RZ {
namespace Dialog {

namespace {
const ku::log::CategoryHandle modelLog = ku::log::addCategory("Dialog.Model.personalData");
}  // namespace

bool ExportFile::write(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    KU_LOG_ERROR(modelLog) << "Cannot open " << path << " for writing: " << file.errorString();
    return false;
  }
  // The bytes are buffered: the flush is where a full disk shows, and commit would not see it.
  if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit()) {
    KU_LOG_ERROR(modelLog) << "Cannot write " << path << ": " << file.errorString();
    file.cancelWriting();
    return false;
  }
  return true;
}

}  // namespace Dialog
}  // namespace RZ
