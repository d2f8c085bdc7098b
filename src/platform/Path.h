// Data paths of the platform layer: where packages of read-only data are found and where
// per-user files are written. Every answer is configured by environment variables, so tests can
// point the whole system at a temporary tree:
//   KU_DATA_PATHS       data folders separated by ':' (default: the repository's data/ folder)
//   KU_USER_DATA_PATH   the per-user writable folder (default: $HOME/.local/share/velkor)
//   KU_SDK_PREFIX       the SDK folder (default: /usr)
// A data folder holds one sub-folder per package ("dialog", ...).
#pragma once

#include <string>
#include <vector>

namespace ku {
namespace path {

/// The full path of `relativePath` in the data package `package`, searched in every data folder in
/// order (the first that holds it wins); "" when none does. A trailing "/" of the relative path
/// is kept. `matchAll` is accepted for the callers' sake and has no effect.
std::string findData(const std::string& package, const std::string& relativePath, bool matchAll = false);

/// The data folders in search order, each joined with `prefix` when it is not empty.
std::vector<std::string> dataPaths(const std::string& prefix = std::string(), bool matchAll = false);

/// The per-user writable folder joined with `application` and `file` (an empty name adds
/// nothing). The folder up to `application` is created when missing; asking for the folder alone
/// (an empty `application`, which callers only read below) creates nothing.
std::string userWritableDataPath(const std::string& application, const std::string& file);

/// The SDK folder, without a trailing "/".
std::string sdkPrefix();

}  // namespace path
}  // namespace ku
