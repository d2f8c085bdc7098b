// An upload client that keeps every record body posted to it, for tests of the log sends.
#pragma once

#include "data/QuelmorClient.h"

#include <QPair>
#include <QString>
#include <mutex>
#include <vector>

namespace rztest {

class RecordingClient : public RZ::Dialog::QuelmorClient {
public:
  bool sendLogs(const QString& path, const QString& body) override {
    std::lock_guard<std::mutex> lock(fMutex);
    fSent.emplace_back(path, body);
    return false;
  }
  /// Every (path, body) posted so far, in order.
  std::vector<QPair<QString, QString>> sent() const {
    std::lock_guard<std::mutex> lock(fMutex);
    return fSent;
  }

private:
  mutable std::mutex fMutex;                     // sends arrive on the event loop's thread
  std::vector<QPair<QString, QString>> fSent;    // in the order posted
};

}  // namespace rztest
