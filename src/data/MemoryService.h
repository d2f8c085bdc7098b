// The robot memory: named keys holding RZValues, events raised on keys, and subscriptions of
// modules to keys. This in-process service stands in for the robot's shared memory; the data
// manager reads and writes dialog variables, session keys and answer keys through it. Its values
// carry RZValue, so it sits with the data services rather than in the platform layer below the
// value type. Operations are virtual so tests can record or refuse calls.
#pragma once

#include "value/RZValue.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace ku {

class MemoryService {
public:
  /// One module's subscription to a key: the module, the message it asked for and its callback.
  struct Subscription {
    std::string module;
    std::string message;
    std::string callback;
  };
  /// Tells a subscriber that an event was raised on a key.
  using Delivery = std::function<void(const std::string& key, const RZValue& value, const Subscription& to)>;

  MemoryService();
  virtual ~MemoryService();
  MemoryService(const MemoryService&) = delete;
  MemoryService& operator=(const MemoryService&) = delete;

  /// Stores the value under the key, then hands it to the delivery for every subscriber of the key
  /// (outside the service's lock).
  virtual void raiseEvent(const std::string& key, const RZValue& value);
  /// The key's current value; an Invalid value for a key that was never written.
  virtual RZValue getData(const std::string& key);
  /// Stores the value under the key.
  virtual void insertData(const std::string& key, const RZValue& value);
  /// From now on the module's callback is told of events raised on the key; a second subscription
  /// of the same module replaces the first.
  virtual void subscribeToEvent(const std::string& key, const std::string& module, const std::string& message,
                                const std::string& callback);
  /// Ends the module's subscription to the key, if any.
  virtual void unsubscribeToEvent(const std::string& key, const std::string& module);
  /// Declares an event key: the key exists afterwards (Invalid when it held nothing).
  virtual void declareEvent(const std::string& key);
  /// Every key that begins with the prefix, in ascending order.
  virtual std::vector<std::string> getDataList(const std::string& prefix);
  /// Removes the key; throws RZError when there is no such key.
  virtual void removeData(const std::string& key);

  /// The subscriptions of the key, by module name.
  std::vector<Subscription> subscriptions(const std::string& key) const;
  /// Sets the function that tells subscribers of raised events; none is set at first.
  void setDelivery(Delivery handler);

private:
  mutable std::mutex mutex;                                                // guards every field
  std::map<std::string, RZValue> values;                                   // by key
  std::map<std::string, std::map<std::string, Subscription>> subscribers;  // by key, then module
  Delivery delivery;                                                       // may be empty
};

}  // namespace ku
