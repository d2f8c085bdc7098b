// The in-process preference store.
#include "platform/PreferenceService.h"

namespace ku {

PreferenceService::PreferenceService() = default;

PreferenceService::~PreferenceService() = default;

QString PreferenceService::getValue(const QString& domain, const QString& name) {
  std::lock_guard<std::mutex> lock(mutex);
  // A missing key answers a default-constructed QString. Keys are (domain, name) pairs, so the
  // same name in two domains holds two values.
  return values.value(qMakePair(domain, name));
}

bool PreferenceService::setValue(const QString& domain, const QString& name, const QString& value) {
  std::lock_guard<std::mutex> lock(mutex);
  // insert replaces any earlier value for the key.
  values.insert(qMakePair(domain, name), value);
  return true;
}

}  // namespace ku
