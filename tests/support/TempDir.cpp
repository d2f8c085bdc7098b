/*
 * TempDir wraps a QTemporaryDir set to remove itself and builds file paths by plain concatenation.
 * ScopedEnv notes whether the variable existed, so its destructor can choose between restoring the
 * earlier text and unsetting it.
 */
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>

namespace rztest {

TempDir::TempDir() { fDir.setAutoRemove(true); }

std::string TempDir::path() const { return fDir.path().toStdString(); }

std::string TempDir::file(const std::string& relative) const { return path() + "/" + relative; }

std::string TempDir::write(const std::string& relative, const std::string& content) const {
  const QString full = QString::fromStdString(file(relative));
  // Missing parent folders are made first, so "enu/model/model" works in an empty folder.
  QDir().mkpath(QFileInfo(full).absolutePath());
  QFile out(full);
  // If the file cannot be opened nothing is written, yet the full path is still answered.
  if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
    out.write(content.data(), static_cast<qint64>(content.size()));
  return full.toStdString();
}

ScopedEnv::ScopedEnv(const std::string& name, const std::string& value) : fName(name) {
  const char* previous = std::getenv(name.c_str());
  fHadPrevious = previous != nullptr;
  if (previous)
    fPrevious = previous;
  setenv(name.c_str(), value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (fHadPrevious)
    setenv(fName.c_str(), fPrevious.c_str(), 1);
  else
    unsetenv(fName.c_str());
}

}  // namespace rztest
