// A framework session: the directory of services by name. Services are registered in-process
// (the robot memory, the preference store, test doubles) and looked up by the system's code.
#pragma once

#include "platform/Future.h"
#include "platform/GenericObject.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace ku {

class Session {
public:
  /// Registers (or replaces) the service of that name.
  void registerService(const std::string& name, AnyObject service);

  /// A future of the service's object; taking the value of the future throws FutureError when no
  /// service of that name is registered.
  Future<AnyObject> service(const std::string& name) const;

  /// The names of the registered services, sorted.
  std::vector<std::string> services() const;

private:
  mutable std::mutex mutex;
  std::map<std::string, AnyObject> registered;  // the services, by name
};

}  // namespace ku
