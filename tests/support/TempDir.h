// A temporary folder removed with everything in it when the object dies, and a scoped override of
// one environment variable (the data paths of the platform layer are read from the environment).
#pragma once

#include <QTemporaryDir>
#include <string>

namespace rztest {

class TempDir {
public:
  TempDir();
  /// The folder's path, without a trailing "/".
  std::string path() const;
  /// `path()` + "/" + relative.
  std::string file(const std::string& relative) const;
  /// Writes `content` to the relative path, creating its folders; answers the full path.
  std::string write(const std::string& relative, const std::string& content) const;

private:
  QTemporaryDir fDir;
};

class ScopedEnv {
public:
  /// Sets `name` to `value` until destroyed, then restores the earlier value (or unsets it).
  ScopedEnv(const std::string& name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string fName;
  std::string fPrevious;
  bool fHadPrevious;
};

}  // namespace rztest
