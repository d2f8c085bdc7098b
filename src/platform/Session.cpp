// Service directory of a session.
#include "platform/Session.h"

namespace ku {

void Session::registerService(const std::string& name, AnyObject service) {
  std::lock_guard<std::mutex> lock(fMutex);
  fServices[name] = std::move(service);
}

bool Session::unregisterService(const std::string& name) {
  std::lock_guard<std::mutex> lock(fMutex);
  return fServices.erase(name) != 0;
}

Future<AnyObject> Session::service(const std::string& name) const {
  std::lock_guard<std::mutex> lock(fMutex);
  auto it = fServices.find(name);
  if (it == fServices.end())
    return makeFutureError<AnyObject>("service not found: " + name);
  return makeReadyFuture(it->second);
}

std::vector<std::string> Session::services() const {
  std::lock_guard<std::mutex> lock(fMutex);
  std::vector<std::string> names;
  for (const auto& entry : fServices)
    names.push_back(entry.first);
  return names;
}

}  // namespace ku
