// The robot's preference store: text values by domain and name. This in-process store is what the
// data manager reads a preference from when no local value hides it; the program that embeds the
// dialog fills it. Operations are virtual so tests can record the calls.
#pragma once

#include <QHash>
#include <QPair>
#include <QString>
#include <mutex>

namespace ku {

class PreferenceService {
public:
  PreferenceService();
  virtual ~PreferenceService();
  PreferenceService(const PreferenceService&) = delete;
  PreferenceService& operator=(const PreferenceService&) = delete;

  /// The stored value of the preference; "" when it has none.
  virtual QString getValue(const QString& domain, const QString& name);
  /// Stores the value of the preference, replacing an earlier one; answers true.
  virtual bool setValue(const QString& domain, const QString& name, const QString& value);

private:
  std::mutex mutex;                                // the store may be filled from another thread
  QHash<QPair<QString, QString>, QString> values;  // by (domain, name)
};

}  // namespace ku
