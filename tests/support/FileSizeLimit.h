// Limits the size of every file the process writes while it lives, so writes fail part way as on
// a full disk (SIGXFSZ is ignored meanwhile; the write itself reports the failure).
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace rztest {

class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) : previousHandler(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limit = previous;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit previous;
  void (*previousHandler)(int);
};

}  // namespace rztest
