// The in-process robot memory.
#include "data/MemoryService.h"

#include "value/RZError.h"

namespace ku {

MemoryService::MemoryService() = default;

MemoryService::~MemoryService() = default;

void MemoryService::raiseEvent(const std::string& key, const RZValue& value) {
  // The delivery is copied under the lock and called after the lock is released. A delivery that
  // calls back into the service therefore does not block on the non-recursive mutex.
  Delivery deliver;
  {
    std::lock_guard<std::mutex> lock(mutex);
    values[key] = value;
    deliver = delivery;
  }
  if (!deliver)
    return;
  // subscriptions takes the lock again and returns copies. With no delivery set, the value is
  // still stored but no subscriber is told.
  for (const Subscription& to : subscriptions(key))
    deliver(key, value, to);
}

RZValue MemoryService::getData(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex);
  const auto found = values.find(key);
  return found == values.end() ? RZValue() : found->second;
}

void MemoryService::insertData(const std::string& key, const RZValue& value) {
  std::lock_guard<std::mutex> lock(mutex);
  values[key] = value;
}

void MemoryService::subscribeToEvent(const std::string& key, const std::string& module, const std::string& message,
                                     const std::string& callback) {
  std::lock_guard<std::mutex> lock(mutex);
  subscribers[key][module] = Subscription{module, message, callback};
}

void MemoryService::unsubscribeToEvent(const std::string& key, const std::string& module) {
  std::lock_guard<std::mutex> lock(mutex);
  const auto found = subscribers.find(key);
  if (found == subscribers.end())
    return;
  found->second.erase(module);
  // A key whose last subscriber has left is dropped from the outer map.
  if (found->second.empty())
    subscribers.erase(found);
}

void MemoryService::declareEvent(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex);
  // operator[] creates a default value only for a missing key; an existing value is kept.
  values[key];
}

std::vector<std::string> MemoryService::getDataList(const std::string& prefix) {
  std::lock_guard<std::mutex> lock(mutex);
  std::vector<std::string> keys;
  // The map is ordered, so every key with the prefix sits in one run that starts at lower_bound.
  // The loop stops at the first key outside that run, and an empty prefix matches every key.
  for (auto it = values.lower_bound(prefix); it != values.end() && it->first.compare(0, prefix.size(), prefix) == 0;
       ++it)
    keys.push_back(it->first);
  return keys;
}

void MemoryService::removeData(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex);
  // erase answers the number of entries removed, which is 0 for a key that was not there.
  if (values.erase(key) == 0)
    throw RZError("MemoryService", "removeData", "No such key: " + key);
}

std::vector<MemoryService::Subscription> MemoryService::subscriptions(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex);
  std::vector<Subscription> found;
  const auto it = subscribers.find(key);
  if (it != subscribers.end())
    for (const auto& entry : it->second)
      found.push_back(entry.second);
  return found;
}

void MemoryService::setDelivery(Delivery handler) {
  std::lock_guard<std::mutex> lock(mutex);
  delivery = std::move(handler);
}

}  // namespace ku
