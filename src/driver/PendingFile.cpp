#include "driver/PendingFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RZ {
namespace Dialog {

namespace {

/// Names tried for one target before giving up (a name is taken only by a stale file of an
/// earlier run of the same process id, or by another file of that name).
const int attempts = 100;

/// The uncommitted file, as the signal handler reads it: `pendingSet` is cleared before the
/// name changes and set once it is complete.
char pendingName[PATH_MAX];
volatile std::sig_atomic_t pendingSet = 0;

const int interruptions[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removePendingAndEnd(int signalNumber) {
  if (pendingSet) ::unlink(pendingName);
  // The handler was installed to run once: the signal now ends the process as it would have.
  ::raise(signalNumber);
}

void registerPending(const QByteArray& name) {
  pendingSet = 0;
  if (name.size() >= PATH_MAX) return;  // too long to keep: left behind if interrupted
  std::memcpy(pendingName, name.constData(), name.size() + 1);
  pendingSet = 1;
}

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

/// The end of every temporary file's name.
const QByteArray temporarySuffix = ".tmp";

/// What the names of the target's temporary files begin with: a dot, the target's name and a dot.
QByteArray temporaryPrefix(const QFileInfo& target) { return "." + QFile::encodeName(target.fileName()) + "."; }

/// The number that `text` writes as a run writes numbers (decimal digits, no leading zero), when
/// it is below `limit`; -1 for any other text.
long long canonicalNumber(const QByteArray& text, long long limit) {
  const int mostDigits = 18;  // any number of them fits a long long
  if (text.isEmpty() || text.size() > mostDigits || (text.size() > 1 && text.at(0) == '0')) return -1;
  long long value = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9') return -1;
    value = value * 10 + (digit - '0');
  }
  return value < limit ? value : -1;
}

/// The process id in the name of a temporary file of the target whose names begin with
/// `prefix`: the name is exactly the prefix, the id, "-", the attempt and ".tmp", as the
/// constructor makes it. 0 for any other name.
pid_t writerOf(const QByteArray& name, const QByteArray& prefix) {
  if (!name.startsWith(prefix) || !name.endsWith(temporarySuffix)) return 0;
  const QByteArray middle = name.mid(prefix.size(), name.size() - prefix.size() - temporarySuffix.size());
  const int dash = middle.indexOf('-');
  if (dash < 0 || canonicalNumber(middle.mid(dash + 1), attempts) < 0) return 0;
  const long long writer = canonicalNumber(middle.left(dash), INT_MAX);
  return writer > 0 ? pid_t(writer) : 0;
}

/// True when no process holds the id. A process that is alive but not ours to signal counts as
/// alive, and so does the id of an ended run that another process took since.
bool hasEnded(pid_t writer) { return ::kill(writer, 0) != 0 && errno == ESRCH; }

/// Removes the temporary files of the target that ended runs left behind (a run killed outright
/// cannot remove its own): the regular files of the target's folder named as a run names them,
/// whose process has ended. The files of live runs and every other file are left alone.
void removeLeftovers(const QFileInfo& target, pid_t self) {
  const QByteArray folder = QFile::encodeName(target.path()) + "/";
  const QByteArray prefix = temporaryPrefix(target);
  DIR* handle = ::opendir(folder.constData());
  if (!handle) return;  // making the temporary file reports why
  while (const dirent* entry = ::readdir(handle)) {
    const QByteArray path = folder + entry->d_name;
    const pid_t writer = writerOf(QByteArray(entry->d_name), prefix);
    struct stat info;
    if (writer == 0 || writer == self || ::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (hasEnded(writer)) ::unlink(path.constData());
  }
  ::closedir(handle);
}

}  // namespace

PendingFile::PendingFile(const QString& target) : target(target), committed(false) {
  static const pid_t process = ::getpid();
  const QFileInfo info(target);
  removeLeftovers(info, process);
  const QByteArray start = QFile::encodeName(info.path()) + "/" + temporaryPrefix(info) + QByteArray::number(process);
  for (int attempt = 0; attempt < attempts; ++attempt) {
    const QByteArray name = start + "-" + QByteArray::number(attempt) + temporarySuffix;
    const QString candidate = QFile::decodeName(name);
    const int descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0 && errno == EEXIST) continue;
    if (descriptor < 0) {
      reason = systemReason(errno);
      return;
    }
    registerPending(name);
    temporaryPath = candidate;
    if (!temporary.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
      reason = temporary.errorString();
      ::close(descriptor);
      discard();
    }
    return;
  }
  reason = systemReason(EEXIST);
}

PendingFile::~PendingFile() {
  if (!committed) discard();
}

void PendingFile::discard() {
  if (temporaryPath.isEmpty()) return;
  temporary.close();
  pendingSet = 0;
  ::unlink(QFile::encodeName(temporaryPath).constData());
  temporaryPath.clear();
}

QFile& PendingFile::file() { return temporary; }

QString PendingFile::path() const { return temporaryPath; }

bool PendingFile::commit() {
  if (!temporary.isOpen()) return false;
  temporary.close();
  if (temporary.error() != QFileDevice::NoError) {
    reason = temporary.errorString();
    return false;
  }
  if (::rename(QFile::encodeName(temporaryPath).constData(), QFile::encodeName(target).constData()) != 0) {
    reason = systemReason(errno);
    return false;
  }
  committed = true;
  pendingSet = 0;
  return true;
}

QString PendingFile::error() const { return reason; }

void PendingFile::removeOnInterrupt() {
  for (int signalNumber : interruptions) {
    struct sigaction previous;
    if (::sigaction(signalNumber, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = removePendingAndEnd;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    ::sigaction(signalNumber, &action, nullptr);
  }
}

}  // namespace Dialog
}  // namespace RZ
