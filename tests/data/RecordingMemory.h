// A robot memory that records the event calls made on it and can refuse to read chosen keys,
// for tests of the data manager.
#pragma once

#include "data/MemoryService.h"
#include "value/RZError.h"

#include <set>
#include <string>
#include <vector>

namespace rztest {

class RecordingMemory : public ku::MemoryService {
public:
  void raiseEvent(const std::string& key, const RZValue& value) override {
    calls.push_back("raiseEvent " + key);
    ku::MemoryService::raiseEvent(key, value);
  }
  RZValue getData(const std::string& key) override {
    if (unreadable.count(key))
      throw RZError("RecordingMemory", "getData", "refused " + key);
    return ku::MemoryService::getData(key);
  }
  void subscribeToEvent(const std::string& key, const std::string& module, const std::string& message,
                        const std::string& callback) override {
    calls.push_back("subscribeToEvent " + key + " " + module + " " + message + " " + callback);
    ku::MemoryService::subscribeToEvent(key, module, message, callback);
  }
  void unsubscribeToEvent(const std::string& key, const std::string& module) override {
    calls.push_back("unsubscribeToEvent " + key + " " + module);
    ku::MemoryService::unsubscribeToEvent(key, module);
  }

  /// True when the key holds a value.
  bool has(const std::string& key) {
    for (const std::string& present : getDataList(key))
      if (present == key)
        return true;
    return false;
  }
  /// The key's String, or "<absent>" / "<not a string>".
  std::string text(const std::string& key) {
    if (!has(key))
      return "<absent>";
    const RZValue value = ku::MemoryService::getData(key);
    return value.isString() ? static_cast<const TRZValueString&>(value) : "<not a string>";
  }

  std::vector<std::string> calls;   // event calls, in order: the operation and its arguments
  std::set<std::string> unreadable;  // keys whose reading throws
};

}  // namespace rztest
