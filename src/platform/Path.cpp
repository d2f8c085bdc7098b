// Data paths from the environment, with defaults for a run from the build tree.
#include "platform/Path.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <cstdlib>

namespace ku {
namespace path {
namespace {

// An unset variable and an empty one both fall back.
std::string environment(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(value) : fallback;
}

// For example, join("/data", "dialog") gives "/data/dialog" and join("/data/", "x") gives
// "/data/x". An empty name answers the folder unchanged, and an empty folder answers the name
// alone.
std::string join(const std::string& folder, const std::string& name) {
  if (name.empty())
    return folder;
  if (folder.empty() || folder.back() == '/')
    return folder + name;
  return folder + "/" + name;
}

std::string userBase() {
  const char* home = std::getenv("HOME");
  // With HOME unset the fallback becomes "/tmp/.local/share/velkor".
  const std::string fallback = std::string(home ? home : "/tmp") + "/.local/share/velkor";
  return environment("KU_USER_DATA_PATH", fallback);
}

}  // namespace

std::vector<std::string> dataPaths(const std::string& prefix, bool) {
  // Empty entries are skipped, so "a::b" gives the two folders "a" and "b".
  const QStringList folders =
      QString::fromStdString(environment("KU_DATA_PATHS", RZ_SOURCE_DATA_DIR)).split(':', Qt::SkipEmptyParts);
  std::vector<std::string> paths;
  for (const QString& folder : folders)
    paths.push_back(join(folder.toStdString(), prefix));
  return paths;
}

std::string findData(const std::string& package, const std::string& relativePath, bool) {
  for (const std::string& folder : dataPaths()) {
    // The first folder where the joined path exists wins. join does not strip, so a trailing "/"
    // of relativePath stays in the answer.
    const std::string candidate = join(join(folder, package), relativePath);
    if (QFileInfo::exists(QString::fromStdString(candidate)))
      return candidate;
  }
  return std::string();
}

std::string userWritableDataPath(const std::string& application, const std::string& file) {
  const std::string folder = join(userBase(), application);
  // The result of mkpath is not checked.
  if (!application.empty())
    QDir().mkpath(QString::fromStdString(folder));
  return join(folder, file);
}

std::string sdkPrefix() {
  std::string prefix = environment("KU_SDK_PREFIX", "/usr");
  // Trailing slashes are removed but a lone "/" is kept, so "/opt/sdk//" becomes "/opt/sdk".
  while (prefix.size() > 1 && prefix.back() == '/')
    prefix.pop_back();
  return prefix;
}

}  // namespace path
}  // namespace ku
