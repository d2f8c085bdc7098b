/*
 * Records reach the sink closure from any thread and are appended under the mutex; readers never
 * scan live state, since texts() and contains() both filter the locked copy that records()
 * returns.
 */
#include "support/LogCapture.h"

namespace rztest {

LogCapture::LogCapture() {
  fPrevious = ku::log::setSink([this](const ku::log::Record& record) {
    std::lock_guard<std::mutex> lock(fMutex);
    fRecords.push_back(record);
  });
  fPreviousLevel = ku::log::setLevel(ku::log::Level::Verbose);
}

LogCapture::~LogCapture() {
  ku::log::setLevel(fPreviousLevel);
  // The earlier sink goes back last, after which the closure holding `this` no longer receives
  // records.
  ku::log::setSink(fPrevious);
}

std::vector<ku::log::Record> LogCapture::records() const {
  std::lock_guard<std::mutex> lock(fMutex);
  return fRecords;
}

std::vector<std::string> LogCapture::texts(ku::log::Level level) const {
  std::vector<std::string> result;
  for (const ku::log::Record& record : records())
    if (record.level == level)
      result.push_back(record.text);
  return result;
}

bool LogCapture::contains(const std::string& part) const {
  for (const ku::log::Record& record : records())
    if (record.text.find(part) != std::string::npos)
      return true;
  return false;
}

}  // namespace rztest
