// The model file: the archive library's binary archive of a version text and the DialogModel with
// everything it reaches (the records are in DialogModelArchive.h). Saving goes through a QSaveFile,
// so the file appears under its name only once every byte is written and flushed; loading reads
// into a model of its own and takes its part, and the two switches the file carries, only once
// the whole file was read. A load that fails part-way is undone by the reader, which deletes
// every object it made (ModelIArchive::abandon). Failures become RZError: naming the path when the
// file cannot be opened, written or is no archive at all, "Corrupted archive " followed by the path
// and what was wrong when its content is damaged.
#include "model/DialogModel.h"

#include "model/DeviceOutputBuffer.h"
#include "model/DialogModelArchive.h"
#include "platform/Path.h"
#include "value/ModelArchive.h"
#include "value/RZError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <ostream>

namespace RZ {
namespace Dialog {

namespace {

const char serializationModule[] = "D-serialization";
const char serializationMethod[] = "RZDialog";

/// The error of a file that cannot be written, read, or is no model file: what failed, the path
/// and the reason given by the system or the archive library.
RZError fileError(const std::string& what, const char* path, const std::string& reason) {
  return RZError(serializationModule, serializationMethod, what + " " + path + ": " + reason);
}

/// The error of a model file whose content is damaged: the path and what the reader found wrong.
RZError corruptedError(const char* path, const std::string& reason) {
  return RZError(serializationModule, serializationMethod, std::string("Corrupted archive ") + path + ": " + reason);
}

}  // namespace

QString readModelVersion() {
  const std::string file = ku::path::findData("dialog", "version.ini");
  const QString none = QString::number(-1);
  if (file.empty()) return none;
  QSettings settings(QString::fromStdString(file), QSettings::IniFormat);
  settings.beginGroup("VERSION");
  const QStringList keys = settings.childKeys();
  return keys.isEmpty() ? none : settings.value(keys.first()).toString();
}

DialogModel::DialogModel(const char* path, const boost::shared_ptr<DataManager>& dataManager,
                         const ku::AnyObject& knowledge, const ku::AnyObject& userInfo)
    : DialogModel(dataManager, knowledge, userInfo) {
  load(path);
  restoreRuntime(dataManager, knowledge, userInfo);
  d->loaded = true;
}

void DialogModel::save(const char* path) {
  QSaveFile file(QFile::decodeName(path));
  if (!file.open(QIODevice::WriteOnly))
    throw fileError("Cannot create the model file", path, file.errorString().toStdString());
  std::string failure;
  try {
    DeviceOutputBuffer buffer(file);
    std::ostream out(&buffer);
    {
      ModelOArchive archive(out, 0);
      QString version = readModelVersion();
      archive & version;
      archive & *this;
    }
    if (!out.flush() || !file.flush()) failure = file.errorString().toStdString();
  } catch (const std::exception& error) {
    failure = error.what();
  }
  if (failure.empty() && !file.commit()) failure = file.errorString().toStdString();
  if (!failure.empty()) {
    file.cancelWriting();
    throw fileError("Cannot write the model file", path, failure);
  }
}

void DialogModel::load(const char* path) {
  // A folder opens as a stream on this system and fails only at the first read.
  const char cannotOpen[] = "Cannot open the model file";
  if (QFileInfo(QFile::decodeName(path)).isDir()) throw fileError(cannotOpen, path, std::strerror(EISDIR));
  std::ifstream in(path, std::ios::binary);
  if (!in) throw fileError(cannotOpen, path, std::strerror(errno));
  std::unique_ptr<ModelIArchive> archive;
  try {
    archive = std::make_unique<ModelIArchive>(in, 0);
  } catch (const std::exception& error) {
    throw fileError("Not a model file", path, error.what());
  }
  DialogModel read{std::unique_ptr<DialogModelPrivate>()};
  bool whole = false;  // true once the whole file was read and found sound
  std::string fault;   // what the reader found wrong otherwise
  try {
    QString version;
    *archive & version;
    *archive & read;
    std::shared_ptr<void> unowned = archive->takeUnowned();
    if (read.d) read.d->fileStrays = std::move(unowned);
    whole = true;
  } catch (const std::exception& error) {
    fault = error.what();
  } catch (...) {
  }
  if (!whole) {
    if (fault.empty()) fault = "unreadable record";
    static_cast<void>(read.d.release());  // a part read whole goes with the rest the reader made
    archive->abandon();
    throw corruptedError(path, fault);
  }
  d.swap(read.d);
  d->loaded = true;
  DialogModelPrivate::useSemanticModel = d->fileSwitches.useSemanticModel;
  DialogModelPrivate::statisticalMatchingOnly = d->fileSwitches.statisticalMatchingOnly;
}

}  // namespace Dialog
}  // namespace RZ
