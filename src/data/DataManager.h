// The one gate through which the dialog reads and writes run-time data: dialog variables and
// preferences (local value stacks in front of the robot memory and the preference store), keys
// of the robot memory, events, the user session with its saved user variables and answer keys,
// the interaction log, and a few settings of the running dialog. It owns the long-term memory,
// the log manager and the session record. A user's variables (the memory keys that begin with
// "user/") live in the robot memory only while that user's session is open; the long-term memory
// keeps them in between.
#pragma once

#include "data/DialogSession.h"
#include "data/LogManager.h"
#include "data/LongTermMemory.h"
#include "data/MemoryService.h"
#include "platform/GenericObject.h"
#include "platform/PreferenceService.h"
#include "platform/RZBroker.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QStack>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace RZ {
namespace Dialog {

class DataManager {
public:
  /// One entry of the entry table.
  struct Entry {
    QString text;
    double real = 0.0;
    int integer = 0;
  };
  using EntryTable = QHash<QString, QList<Entry>>;
  /// Three values written together as one Array into the robot memory.
  using Triple = std::tuple<QVariant, QVariant, QVariant>;
  /// Answers the current local date and time.
  using Clock = std::function<QDateTime()>;

  /// No memory, preference or broker handle; a new long-term memory (which opens its database
  /// files at once), session record and log manager.
  DataManager();
  /// The same, with the two service handles.
  DataManager(const boost::shared_ptr<ku::MemoryService>& memory,
              const boost::shared_ptr<ku::PreferenceService>& preferences);
  /// Ends the signal links made for events; closes no session.
  ~DataManager();
  DataManager(const DataManager&) = delete;
  DataManager& operator=(const DataManager&) = delete;

  // Memory keys. Without a memory service, getData, insertData, raiseEvent and forwardMemoryKey
  // throw RZError; the memory's own errors reach the caller unchanged.

  /// The key's text ("" for a key that holds nothing); a value that is not a String throws RZError.
  QString getData(const QString& key);
  /// Writes the value's text as a String.
  void insertData(const QString& key, const QVariant& value);
  /// Writes an Array holding, per triple, an Array of its three converted values (toRZValue).
  void insertData(const QString& key, const QList<Triple>& triples);
  /// Raises an event on the key with the value's text as a String.
  void raiseEvent(const QString& key, const QVariant& value);
  /// The memory's keys that begin with the prefix, unfiltered; empty without a memory service.
  QStringList getDataList(const QString& prefix);
  /// Removes the key; nothing without a memory service.
  void removeData(const QString& key);
  /// Declares the key as an event key of the memory.
  void forwardMemoryKey(const QString& key);
  /// Int for an int, Float for a double or float, else a String of the value's text.
  static RZValue toRZValue(const QVariant& value);

  // Variables and preferences: a non-empty top of the local stack hides the memory key or the
  // stored preference. Push, pop and clear use the name as given.

  QString getVariable(const QString& name);
  /// As getVariable after mapping (name, scope) through the scoped names when the scope is set.
  QString getVariable(const QString& name, const QString& scope);
  /// One name has one preference stack across domains; without a local value, the store's value.
  QString getPreference(const QString& domain, const QString& name);
  QString getPreference(const QString& domain, const QString& name, const QString& scope);
  /// The store's value; "" without a preference service.
  QString getServicePreference(const QString& domain, const QString& name);
  void pushVariable(const QString& name, const QString& value);
  void pushPreference(const QString& name, const QString& value);
  /// Removes the top of the stack; nothing when it is empty or absent.
  void popVariable(const QString& name);
  void popPreference(const QString& name);
  /// Empties the variable stacks; the preference stacks stay.
  void clearVariables();
  /// Stores a preference in the store; false without a preference service.
  bool forwardPreference(const QString& domain, const QString& name, const QString& value);

  /// Registers prefix + name as the key of (name, scope), and the inverse.
  void addScopedName(const QString& scope, const QString& name, const QString& prefix);
  /// The key of (name, scope); the name itself when none is registered.
  QString getScopedName(const QString& name, const QString& scope) const;
  /// The (name, scope) of a key; (key, "") when none is registered.
  QPair<QString, QString> splitScopedName(const QString& key) const;

  // Pass-through to the long-term memory.
  void setConcept(const QString& concept, const QString& language, const QStringList& items);
  QHash<QString, QStringList> getConcept(const QString& language);
  void clearConcept(const QString& concept, const QString& language);
  void clearConcepts();
  RZValue select(const std::string& database, const std::string& table, const std::string& condition,
                 const std::string& columnList, const RZValue& parameters = RZValue());
  bool insertRow(const std::string& database, const std::string& table, const RZValue& row);
  bool updateRow(const std::string& database, const std::string& table, const RZValue& values,
                 const std::string& condition, const RZValue& parameters = RZValue());
  bool createTable(const std::string& database, const std::string& table, const std::string& columnList);
  std::vector<std::string> getTableNames(const std::string& database);
  bool resetDatabase(const std::string& database);

  /// Always the empty text.
  /// Part of the public interface hosts use; nothing in this repository calls it.
  QString getEmptyText() const { return QString(); }

  // Events.

  void setBroker(const boost::shared_ptr<RZBroker>& serviceBroker);
  /// Starts listening: a "service.signal" name (with a broker set) is connected once to that
  /// service's signal, a failed look-up being retried at the next subscription; every name is
  /// subscribed in the memory when its count goes from 0 to 1.
  void subscribeEvent(const QString& name, const QString& scope);
  /// Stops listening: the memory subscription ends when the count goes from 1 to 0; a name that
  /// is not subscribed is left alone (the count never goes below 0).
  void unsubscribeEvent(const QString& name, const QString& scope);
  /// How often the memory key is subscribed.
  int getSubscriptionCount(const QString& key) const { return subscriptionCounts.value(key); }
  void onIntSignal(int value, const std::string& event);
  void onStringSignal(const std::string& value, const std::string& event);
  void onFourStringSignal(const std::string& first, const std::string& second, const std::string& third,
                          const std::string& fourth, const std::string& event);

  // Sessions and user variables.

  /// Closes an open session, then opens one for the user; restores its saved variables, stamps
  /// the connection keys and starts the session log. Answers the session log id.
  QString openSession(int userId, const QString& language, bool anonymous, const QString& type);
  /// Saves (or, for an anonymous session, removes) the user variables, clears the answer keys,
  /// completes and sends the session log, and closes the record. A step that fails is logged and
  /// the closing goes on.
  void closeSession();
  /// Opens a session with the next negative id while the record is anonymous; else nothing.
  void openAnonymousSession(const QString& language);
  /// Switches logging and timing on and hiding off, sets the log server, opens a "test" session.
  QString openTestSession(int userId, const QString& language, const QString& serverAddress);
  int getUserId() const { return session.getId(); }
  bool isAnonymous() const { return session.isAnonymous(); }
  bool isTestSession() const { return session.isTest(); }
  const DialogSession& getSession() const { return session; }
  void setInputSum(int inputSum) { session.setInputSum(inputSum); }
  /// Restores the open session's saved variables into the memory; nothing without an open
  /// session of a known user.
  void loadUserVariables();
  /// Moves the memory's "user/" keys into the long-term memory under the open session's user;
  /// a key that cannot be read or saved stays in the memory, with a warning. Nothing without an
  /// open session of a known user.
  void saveUserVariables();
  /// Removes the memory's "user/" keys; nothing without an open session.
  void removeUserVariables();
  void clearAnswerKeys();
  /// Part of the public interface hosts use; nothing in this repository calls it.
  void clearLastAnswer();
  /// Writes the memory key when the id is the open session's and toStore is off; otherwise the
  /// long-term memory.
  void setUserData(const QString& name, const QString& value, int userId, bool toStore);
  /// Reads the memory key when the id is the open session's and fromStore is off; otherwise the
  /// long-term memory.
  QString getUserData(const QString& name, int userId, bool fromStore);
  /// The open session's "user/" keys for its own id; the saved names for any other id.
  QStringList getUserVariables(int userId);
  QSet<int> getUserList();
  void removeUserData(int userId);

  // Log switches and records: passed to the log manager.

  void setLogging(bool on) { logs.setLogging(on); }
  bool isLogging() const { return logs.isLogging(); }
  void setHideContents(bool on) { logs.setHideContents(on); }
  bool isHidingContents() const { return logs.isHidingContents(); }
  void setAudioLogging(bool on) { logs.setAudioLogging(on); }
  bool isAudioLogging() const { return logs.isAudioLogging(); }
  void setServerAddress(const QString& address) { logs.setServerAddress(address); }
  void addLogValue(int kind, const QString& key, const QString& value) { logs.addLogValue(kind, key, value); }
  void addLogMap(int kind, const QMap<QString, QString>& values) { logs.addLogMap(kind, values); }
  void addLogList(int kind, const QStringList& items) { logs.addLogList(kind, items); }
  void addRecognition(const QString& utterance, float confidence, const QString& grammar, int utteranceSize) {
    logs.addRecognition(utterance, confidence, grammar, utteranceSize);
  }
  void updateRecognitions(const QString& grammar, const QString& key, const QString& value) {
    logs.updateRecognitions(grammar, key, value);
  }
  void updateInput(std::int32_t first, std::int32_t second) { logs.updateInput(first, second); }
  void setInteractionValue(const QString& key, const QString& value) { logs.setInteractionValue(key, value); }
  std::string nextAudioUrl() { return logs.nextAudioUrl(); }
  /// Sends the current interaction with the session record's type.
  void sendInteractionLogs() { logs.sendInteractionLogs(session.getType()); }
  LogManager& logManager() { return logs; }

  // Timing, languages, profiles and entries.

  void setTiming(bool on, const QString& label);
  /// Records the mark and the durations derived from it while timing is on.
  void markTime(const QString& name, std::int64_t time);
  QMap<QString, std::int64_t> getTimingMarks() const { return timingMarks; }
  /// How the embedding program reads the label; nothing in this repository calls it.
  QString getTimingLabel() const { return timingLabel; }
  /// Appends "jpj" to the caller's list, logs each language, and keeps a copy.
  void setAvailableLanguage(QStringList& languages);
  QStringList getAvailableLanguages() const { return availableLanguages; }
  void setProfiles(const QStringList& names) { profiles = names; }
  /// Part of the public interface hosts use; nothing in this repository calls it.
  QStringList getProfiles() const { return profiles; }
  /// Part of the public interface hosts use; nothing in this repository calls it.
  void addProfile(const QString& profile) { profiles.append(profile); }
  /// Part of the public interface hosts use; nothing in this repository calls it.
  void setEntryTable(const EntryTable& table) { entries = table; }
  EntryTable& entryTable() { return entries; }

  /// Replaces the clock that sessions stamp their times with (the local time by default).
  void setClock(Clock localClock);

private:
  ku::MemoryService& xMemory(const char* operation) const;
  void xWriteText(const QString& key, const QString& text);
  QString xStackTop(const QHash<QString, QStack<QString>>& stacks, const QString& name) const;
  /// The memory's "user/" keys (those that really begin with it), in the memory's order.
  QStringList xUserKeys();
  /// Removes a memory key, logging a key that cannot be removed.
  void xRemoveQuietly(const QString& key);
  /// True when the id is the open session's.
  bool xIsSessionUser(int userId) const;
  /// Runs one closing step; an error it raises is logged and the closing goes on.
  void xCloseStep(const char* step, const std::function<void()>& work);
  void xConnectSignals(const ku::AnyObject& service, const std::string& signal, const std::string& event);
  void xStampConnection(const QDateTime& now);

  boost::shared_ptr<ku::MemoryService> memory;                 // the robot memory; may be empty
  boost::shared_ptr<ku::PreferenceService> preferences;        // the preference store; may be empty
  boost::shared_ptr<LongTermMemory> longTermMemory;            // never empty
  QHash<QPair<QString, QString>, QString> scopedNames;         // (name, scope) -> key
  QHash<QString, QPair<QString, QString>> scopedNamesInverse;  // key -> (name, scope)
  QHash<QString, int> subscriptionCounts;                      // per memory key; never below 0
  QHash<QString, QStack<QString>> variableStacks;              // local values; top last
  QHash<QString, QStack<QString>> preferenceStacks;            // local values; top last
  DialogSession session;                                       // the user session
  int anonymousCounter = 0;                                    // anonymous ids so far
  bool timing = false;                                         // marks are recorded only when set
  QString timingLabel;                                         // stored with the switch
  LogManager logs;                                             // interaction and session logs
  QMap<QString, std::int64_t> timingMarks;                     // marks and derived durations
  QStringList profiles;                                        // recorded in each session log
  QStringList availableLanguages;                              // set by the embedding program
  boost::shared_ptr<RZBroker> broker;                          // access to services; may be empty
  QMap<QString, ku::AnyObject> eventServices;                  // services of connected signal events
  EntryTable entries;                                          // emptied when a session closes
  std::vector<std::pair<ku::AnyObject, std::uint64_t>> signalLinks;  // ended by the destructor
  Clock clock;                                                 // the current local time
};

/// The number as a default text stream writes it, with "+" in front of a number >= 0 (zero of
/// either sign gives "+0"); a negative number keeps its "-", NaN gets no sign.
std::string formatSigned(double value);
/// Appends size * count bytes to the string; answers that product.
std::size_t writeToString(const void* data, std::size_t size, std::size_t count, std::string* target);
/// Writes the elements to the open stream; answers the count written.
std::size_t writeToFile(const void* data, std::size_t size, std::size_t count, std::FILE* stream);

}  // namespace Dialog
}  // namespace RZ
