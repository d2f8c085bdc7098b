// The registry of type interfaces: one map behind a lock, made on first use and kept to the end.
#include "platform/TypeSystem.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace ku {

namespace {

struct Registry {
  std::mutex lock;                                           // guards `types`
  std::unordered_map<std::type_index, TypeInterface*> types;  // not owned; live until exit
};

/// Never freed, so that types stay registered while other statics are destroyed at exit.
Registry& registry() {
  static Registry* const instance = new Registry;
  return *instance;
}

}  // namespace

bool registerType(const std::type_info& cpp, TypeInterface* type) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  return r.types.emplace(std::type_index(cpp), type).second;
}

TypeInterface* getType(const std::type_info& cpp) {
  Registry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  const auto found = r.types.find(std::type_index(cpp));
  return found == r.types.end() ? nullptr : found->second;
}

}  // namespace ku
