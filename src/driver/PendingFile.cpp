#include "driver/PendingFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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

}  // namespace

PendingFile::PendingFile(const QString& target) : target(target), committed(false) {
  static const pid_t process = ::getpid();
  const QFileInfo info(target);
  for (int attempt = 0; attempt < attempts; ++attempt) {
    const QString candidate = QString("%1/.%2.%3-%4.tmp")
                                  .arg(info.path(), info.fileName())
                                  .arg(process)
                                  .arg(attempt);
    const QByteArray name = QFile::encodeName(candidate);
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
