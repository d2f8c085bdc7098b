// The in-process robot memory.
#include "data/MemoryService.h"

#include "value/RZError.h"

namespace ku {

MemoryService::MemoryService() = default;

MemoryService::~MemoryService() = default;

void MemoryService::raiseEvent(const std::string& key, const RZValue& value) {
  Delivery delivery;
  {
    std::lock_guard<std::mutex> lock(fMutex);
    fValues[key] = value;
    delivery = fDelivery;
  }
  if (!delivery)
    return;
  for (const Subscription& to : subscriptions(key))
    delivery(key, value, to);
}

RZValue MemoryService::getData(const std::string& key) {
  std::lock_guard<std::mutex> lock(fMutex);
  const auto found = fValues.find(key);
  return found == fValues.end() ? RZValue() : found->second;
}

void MemoryService::insertData(const std::string& key, const RZValue& value) {
  std::lock_guard<std::mutex> lock(fMutex);
  fValues[key] = value;
}

void MemoryService::subscribeToEvent(const std::string& key, const std::string& module, const std::string& message,
                                     const std::string& callback) {
  std::lock_guard<std::mutex> lock(fMutex);
  fSubscriptions[key][module] = Subscription{module, message, callback};
}

void MemoryService::unsubscribeToEvent(const std::string& key, const std::string& module) {
  std::lock_guard<std::mutex> lock(fMutex);
  const auto found = fSubscriptions.find(key);
  if (found == fSubscriptions.end())
    return;
  found->second.erase(module);
  if (found->second.empty())
    fSubscriptions.erase(found);
}

void MemoryService::declareEvent(const std::string& key) {
  std::lock_guard<std::mutex> lock(fMutex);
  fValues[key];
}

std::vector<std::string> MemoryService::getDataList(const std::string& prefix) {
  std::lock_guard<std::mutex> lock(fMutex);
  std::vector<std::string> keys;
  for (auto it = fValues.lower_bound(prefix); it != fValues.end() && it->first.compare(0, prefix.size(), prefix) == 0;
       ++it)
    keys.push_back(it->first);
  return keys;
}

void MemoryService::removeData(const std::string& key) {
  std::lock_guard<std::mutex> lock(fMutex);
  if (fValues.erase(key) == 0)
    throw RZError("MemoryService", "removeData", "No such key: " + key);
}

std::vector<MemoryService::Subscription> MemoryService::subscriptions(const std::string& key) const {
  std::lock_guard<std::mutex> lock(fMutex);
  std::vector<Subscription> found;
  const auto it = fSubscriptions.find(key);
  if (it != fSubscriptions.end())
    for (const auto& entry : it->second)
      found.push_back(entry.second);
  return found;
}

void MemoryService::setDelivery(Delivery delivery) {
  std::lock_guard<std::mutex> lock(fMutex);
  fDelivery = std::move(delivery);
}

}  // namespace ku
