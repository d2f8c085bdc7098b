// A process id that no process holds: that of a child made for the purpose and reaped at once,
// so that a test can name a file after a process that has ended. The system hands ids out in
// increasing order, so the id stays free for the short time a test needs it.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rztest {

/// The id of a process that ran and ended; -1 when no child could be made.
inline pid_t endedProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);  // no exit handlers: they belong to the parent
  if (child < 0) return -1;
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

}  // namespace rztest
