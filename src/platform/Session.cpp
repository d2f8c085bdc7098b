// Service directory of a session.
#include "platform/Session.h"

namespace ku {

void Session::registerService(const std::string& name, AnyObject service) {
  std::lock_guard<std::mutex> lock(mutex);
  registered[name] = std::move(service);
}

Future<AnyObject> Session::service(const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex);
  auto it = registered.find(name);
  // An unknown name is reported through the future, not thrown here. The error surfaces only when
  // the future's value is taken.
  if (it == registered.end())
    return makeFutureError<AnyObject>("service not found: " + name);
  return makeReadyFuture(it->second);
}

std::vector<std::string> Session::services() const {
  std::lock_guard<std::mutex> lock(mutex);
  std::vector<std::string> names;
  // std::map iterates in key order, so the names come out sorted by string comparison.
  for (const auto& entry : registered)
    names.push_back(entry.first);
  return names;
}

}  // namespace ku
