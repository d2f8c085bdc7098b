// Installs a sink that keeps every log record for the life of the object, then restores the
// previous sink. Tests assert on the records instead of reading standard error.
#pragma once

#include "platform/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace rztest {

class LogCapture {
public:
  /// Captures every level (the threshold is raised to verbose while the capture lives).
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<ku::log::Record> records() const;
  /// The texts of the records of that level, in order.
  std::vector<std::string> texts(ku::log::Level level) const;
  /// True when some record's text contains `part`.
  bool contains(const std::string& part) const;

private:
  mutable std::mutex fMutex;
  std::vector<ku::log::Record> fRecords;  // every record written since construction
  ku::log::Sink fPrevious;
  ku::log::Level fPreviousLevel;
};

}  // namespace rztest
