// Variables, preferences, memory keys, events, sessions and settings of the running dialog.
#include "data/DataManager.h"

#include "data/ValueArrays.h"
#include "platform/Log.h"
#include "value/RZError.h"

#include <exception>
#include <sstream>

namespace RZ {
namespace Dialog {

namespace {

const ku::log::CategoryHandle kCategory = ku::log::addCategory("Dialog.DataManager");

// kModule is both the subscriber module given to the memory and the module named in a thrown
// RZError.
const std::string kModule = "RZDialog";             // the module the memory tells of subscribed events
const std::string kEventCallback = "_eventReceived";
// This prefix marks the memory keys that are saved per user while a session is open.
const QString kUserPrefix = QStringLiteral("user/");
const QString kLogTimeFormat = QStringLiteral("yyyy-MM-ddThh:mm:ss.zzzzzz");

// These keys are blanked when a session closes; kLastAnswerKeys below is the subset blanked by
// clearLastAnswer.
const char* const kAnswerKeys[] = {"Dialog/Answered",    "Dialog/LastAnswer",  "Dialog/MatchedInput",
                                   "Dialog/MatchedTopic", "Dialog/MatchedLine", "Dialog/MatchedApp",
                                   "Dialog/MatchedAppVersion", "Dialog/UsedGrammar"};
const char* const kLastAnswerKeys[] = {"Dialog/LastAnswer", "Dialog/Answered", "Dialog/MatchedInput",
                                       "Dialog/UsedGrammar"};

// Derived timing marks: when `mark` is set, `derived` = `end` - `begin`.
const struct {
  const char* mark;
  const char* derived;
  const char* end;
  const char* begin;
} kDerivedMarks[] = {{"DialogEnd", "Dialog", "DialogEnd", "DialogBegin"},
                     {"DialogBegin", "Asr", "DialogBegin", "AsrBegin"},
                     {"BNFEnd", "BNF", "BNFEnd", "BNFBegin"},
                     {"SLMEnd", "SLM", "SLMEnd", "SLMBegin"}};
const std::int64_t kListenMark = 10;

std::string utf8(const QString& text) { return text.toStdString(); }

// Reads the value through its String accessor; a value that is not a String throws, as the header
// states for getData.
QString textOf(RZValue value) { return QString::fromStdString(static_cast<TRZValueString&>(value)); }

}  // namespace

DataManager::DataManager() : DataManager(nullptr, nullptr) {}

// The clock defaults to the local time; setClock can replace it for sessions.
DataManager::DataManager(const boost::shared_ptr<ku::MemoryService>& memory,
                         const boost::shared_ptr<ku::PreferenceService>& preferences)
    : memory(memory),
      preferences(preferences),
      longTermMemory(new LongTermMemory()),
      clock([] { return QDateTime::currentDateTime(); }) {}

DataManager::~DataManager() {
  // Each link was recorded by xConnectSignals, so this destructor ends every signal connection
  // this object made.
  for (auto& link : signalLinks)
    link.first->disconnect(link.second);
}

// Memory keys.

ku::MemoryService& DataManager::xMemory(const char* operation) const {
  // The thrown error names the public operation, for example "DataManager::getData".
  if (!memory)
    throw RZError(std::string("DataManager::") + operation, kModule, "No memory service");
  return *memory;
}

QString DataManager::getData(const QString& key) { return textOf(xMemory("getData").getData(utf8(key))); }

void DataManager::xWriteText(const QString& key, const QString& text) {
  // Every text write goes through this method as a String, whatever the QVariant held.
  xMemory("insertData").insertData(utf8(key), RZValue(utf8(text)));
}

void DataManager::insertData(const QString& key, const QVariant& value) { xWriteText(key, value.toString()); }

void DataManager::insertData(const QString& key, const QList<Triple>& triples) {
  RZValue outer;
  // Each triple becomes an inner three-element Array: two triples give an outer Array of two
  // Arrays, and an empty list writes an RZValue with nothing pushed.
  for (const Triple& triple : triples)
    outer.arrayPush(arrayOf(
        {toRZValue(std::get<0>(triple)), toRZValue(std::get<1>(triple)), toRZValue(std::get<2>(triple))}));
  xMemory("insertData").insertData(utf8(key), outer);
}

void DataManager::raiseEvent(const QString& key, const QVariant& value) {
  xMemory("raiseEvent").raiseEvent(utf8(key), RZValue(utf8(value.toString())));
}

QStringList DataManager::getDataList(const QString& prefix) {
  QStringList keys;
  // The memory's result is passed on unfiltered; xUserKeys adds the startsWith check.
  if (memory)
    for (const std::string& key : memory->getDataList(utf8(prefix)))
      keys.append(QString::fromStdString(key));
  return keys;
}

void DataManager::removeData(const QString& key) {
  if (memory)
    memory->removeData(utf8(key));
}

void DataManager::forwardMemoryKey(const QString& key) { xMemory("forwardMemoryKey").declareEvent(utf8(key)); }

RZValue DataManager::toRZValue(const QVariant& value) {
  // The switch goes by the QVariant's user type, so a string holding "5" is written as a String,
  // not an Int.
  switch (static_cast<int>(value.userType())) {
    case QMetaType::Int: return RZValue(value.toInt());
    case QMetaType::Double: return RZValue(value.toDouble());
    case QMetaType::Float: return RZValue(value.toFloat());
    default: return RZValue(utf8(value.toString()));
  }
}

// Variables and preferences.

QString DataManager::xStackTop(const QHash<QString, QStack<QString>>& stacks, const QString& name) const {
  const auto found = stacks.constFind(name);
  // Both a missing name and an empty stack answer "" here, and the caller treats that as having no
  // local value.
  return found == stacks.constEnd() || found->isEmpty() ? QString() : found->top();
}

QString DataManager::getVariable(const QString& name) {
  const QString local = xStackTop(variableStacks, name);
  // A pushed empty text does not hide the memory key, because an empty top falls through to
  // getData.
  return local.isEmpty() ? getData(name) : local;
}

QString DataManager::getVariable(const QString& name, const QString& scope) {
  // An unregistered (name, scope) maps back to the bare name, which then reads the unscoped
  // variable.
  return getVariable(scope.isEmpty() ? name : getScopedName(name, scope));
}

QString DataManager::getPreference(const QString& domain, const QString& name) {
  // Preference stacks are keyed by name alone, so a pushed value hides that name in every domain.
  const QString local = xStackTop(preferenceStacks, name);
  return local.isEmpty() ? getServicePreference(domain, name) : local;
}

QString DataManager::getPreference(const QString& domain, const QString& name, const QString& scope) {
  return getPreference(domain, scope.isEmpty() ? name : getScopedName(name, scope));
}

QString DataManager::getServicePreference(const QString& domain, const QString& name) {
  return preferences ? preferences->getValue(domain, name) : QString();
}

void DataManager::pushVariable(const QString& name, const QString& value) { variableStacks[name].push(value); }

void DataManager::pushPreference(const QString& name, const QString& value) { preferenceStacks[name].push(value); }

void DataManager::popVariable(const QString& name) {
  const auto found = variableStacks.find(name);
  if (found != variableStacks.end() && !found->isEmpty())
    found->pop();
}

void DataManager::popPreference(const QString& name) {
  const auto found = preferenceStacks.find(name);
  if (found != preferenceStacks.end() && !found->isEmpty())
    found->pop();
}

void DataManager::clearVariables() { variableStacks.clear(); }

bool DataManager::forwardPreference(const QString& domain, const QString& name, const QString& value) {
  // The && short-circuits, so without a preference service nothing is called and the answer is
  // false.
  return preferences && preferences->setValue(domain, name, value);
}

void DataManager::addScopedName(const QString& scope, const QString& name, const QString& prefix) {
  const QString key = prefix + name;
  // Registering the same (name, scope) again replaces its key in this map.
  scopedNames.insert(qMakePair(name, scope), key);
  scopedNamesInverse.insert(key, qMakePair(name, scope));
}

QString DataManager::getScopedName(const QString& name, const QString& scope) const {
  return scopedNames.value(qMakePair(name, scope), name);
}

QPair<QString, QString> DataManager::splitScopedName(const QString& key) const {
  return scopedNamesInverse.value(key, qMakePair(key, QString()));
}

// Pass-through to the long-term memory.

void DataManager::setConcept(const QString& concept, const QString& language, const QStringList& items) {
  longTermMemory->setConcept(concept, language, items);
}

QHash<QString, QStringList> DataManager::getConcept(const QString& language) {
  return longTermMemory->getConcept(language);
}

void DataManager::clearConcept(const QString& concept, const QString& language) {
  longTermMemory->clearConcept(concept, language);
}

void DataManager::clearConcepts() { longTermMemory->clearConcepts(); }

RZValue DataManager::select(const std::string& database, const std::string& table, const std::string& condition,
                            const std::string& columnList, const RZValue& parameters) {
  return longTermMemory->select(database, table, condition, columnList, parameters);
}

bool DataManager::insertRow(const std::string& database, const std::string& table, const RZValue& row) {
  return longTermMemory->insertRow(database, table, row);
}

bool DataManager::updateRow(const std::string& database, const std::string& table, const RZValue& values,
                            const std::string& condition, const RZValue& parameters) {
  return longTermMemory->updateRow(database, table, values, condition, parameters);
}

bool DataManager::createTable(const std::string& database, const std::string& table, const std::string& columnList) {
  return longTermMemory->createTable(database, table, columnList);
}

std::vector<std::string> DataManager::getTableNames(const std::string& database) {
  return longTermMemory->getTableNames(database);
}

bool DataManager::resetDatabase(const std::string& database) { return longTermMemory->resetDatabase(database); }

// Events.

void DataManager::setBroker(const boost::shared_ptr<RZBroker>& serviceBroker) { broker = serviceBroker; }

void DataManager::subscribeEvent(const QString& name, const QString& scope) {
  // Only a dotted name with a broker set, and one not already looked up, is connected to a service
  // signal; plain names go straight to the memory subscription.
  if (broker && name.contains(QLatin1Char('.')) && !eventServices.contains(name)) {
    try {
      // The first part is the service and the last part is the signal: "a.b.c" gives service "a"
      // and signal "c", and the event key is the whole name.
      const QStringList parts = name.split(QLatin1Char('.'));
      // The name is recorded only when the look-up does not throw; once recorded, later
      // subscriptions skip the look-up even if the object turns out invalid.
      eventServices.insert(name, broker->session()->service(utf8(parts.first())).value());
      xConnectSignals(eventServices.value(name), utf8(parts.last()), utf8(name));
    } catch (const std::exception&) {
      // The service is not there (yet): the next subscription of the name looks it up again.
    }
  }
  const QString key = getScopedName(name, scope);
  // Counts are kept per scoped key; operator[] starts a new key at 0.
  int& count = subscriptionCounts[key];
  // The memory subscription is made only on the 0 to 1 step: two subscriptions of the same key
  // subscribe once and count 2.
  if (count == 0 && memory)
    memory->subscribeToEvent(utf8(key), kModule, utf8(key), kEventCallback);
  ++count;
}

void DataManager::xConnectSignals(const ku::AnyObject& service, const std::string& signal, const std::string& event) {
  if (!service.isValid())
    return;
  // All three handler shapes are offered; connect accepts the ones whose parameters fit the
  // signal, and each accepted link is kept for the destructor.
  const ku::SignalSubscriber subscribers[] = {
      std::function<void(int)>([this, event](int value) { onIntSignal(value, event); }),
      std::function<void(std::string)>([this, event](std::string value) { onStringSignal(value, event); }),
      std::function<void(std::string, std::string, std::string, std::string)>(
          [this, event](std::string a, std::string b, std::string c, std::string d) {
            onFourStringSignal(a, b, c, d, event);
          })};
  for (const ku::SignalSubscriber& subscriber : subscribers) {
    try {
      const ku::Future<std::uint64_t> link = service->connect(signal, subscriber);
      if (!link.hasError())
        signalLinks.emplace_back(service, link.value());
    } catch (const std::exception&) {
      // A handler whose parameters do not fit the signal is simply not connected.
    }
  }
}

void DataManager::unsubscribeEvent(const QString& name, const QString& scope) {
  const QString key = getScopedName(name, scope);
  const auto found = subscriptionCounts.find(key);
  // This guard keeps the count from going below 0 and leaves unknown keys alone.
  if (found == subscriptionCounts.end() || found.value() <= 0)
    return;
  // Without a memory service the count still drops, but there is no memory subscription to end.
  if (--found.value() == 0 && memory)
    memory->unsubscribeToEvent(utf8(key), kModule);
}

void DataManager::onIntSignal(int value, const std::string& event) {
  // An int signal is turned into decimal text, so 42 becomes "42".
  onStringSignal(std::to_string(value), event);
}

void DataManager::onStringSignal(const std::string& value, const std::string& event) {
  const QString key = QString::fromStdString(event);
  const QString text = QString::fromStdString(value);
  // The value is written before the event is raised, so a listener reading the key sees the new
  // value.
  insertData(key, text);
  raiseEvent(key, text);
}

void DataManager::onFourStringSignal(const std::string& first, const std::string& second, const std::string& third,
                                     const std::string& fourth, const std::string& event) {
  // The four strings are joined with no separator: "a", "b", "c", "d" give "abcd".
  onStringSignal(first + second + third + fourth, event);
}

// Sessions.

QString DataManager::openSession(int userId, const QString& language, bool anonymous, const QString& type) {
  // Any open session is fully closed, with its variables saved and its logs sent, before the new
  // one starts.
  if (session.isOpen())
    closeSession();
  // The record must be open before loadUserVariables, which does nothing without an open session.
  session.open(userId, anonymous, type);
  session.setName(getData(QStringLiteral("user/name")));
  session.setLanguage(language);
  session.setRobotModel(getData(QStringLiteral("Dialog/RobotModel")));
  loadUserVariables();
  // The int id goes through QVariant::toString, so user 7 raises the text "7".
  raiseEvent(QStringLiteral("Dialog/OpenSession"), userId);
  const QDateTime now = clock();
  xStampConnection(now);
  // SameUser is first reset to "0" and becomes "1" only when the key DialogOpenSessionID holds
  // this user's id as decimal text.
  xWriteText(QStringLiteral("Dialog/SameUser"), QStringLiteral("0"));
  if (getData(QStringLiteral("DialogOpenSessionID")) == QString::number(userId))
    xWriteText(QStringLiteral("Dialog/SameUser"), QStringLiteral("1"));
  // The log id is the clock's timestamp digits followed by the head id text; it is also what
  // openSession returns.
  const QString logId = now.toString(QStringLiteral("yyyyMMddhhmmsszzzzzz")) +
                        getData(QStringLiteral("RobotConfig/Head/FullHeadId"));
  logs.startLog(logId);
  logs.addLogValue(0, QStringLiteral("session_id"), logId);
  logs.addLogValue(0, QStringLiteral("user_satisfaction"), QStringLiteral("0"));
  logs.addLogValue(0, QStringLiteral("open_time"), now.toString(kLogTimeFormat));
  logs.addLogList(7, profiles);
  // With timing on, each session starts with no marks.
  if (timing)
    timingMarks.clear();
  return logId;
}

void DataManager::xStampConnection(const QDateTime& now) {
  // This is outside the try block, so a missing memory service throws RZError from openSession
  // instead of counting as a first connection.
  ku::MemoryService& robotMemory = xMemory("openSession");
  QString previous;
  bool firstConnection = false;
  try {
    // Any std::exception from reading the key or from a non-String value marks the first
    // connection; otherwise the old stamp is copied to user/previousconnection.
    const RZValue stored = robotMemory.getData("user/lastconnection");
    const TRZValueString& text = stored;  // the read-only accessor: anything but a String throws
    robotMemory.insertData("user/previousconnection", RZValue(text));
    previous = QString::fromStdString(text);
  } catch (const std::exception&) {
    KU_LOG_INFO("Dialog") << "First connection";
    firstConnection = true;
  }
  // The new stamps are written in both cases.
  xWriteText(QStringLiteral("user/lastconnection"), now.toString(QStringLiteral("ddMMyyyyhhmm")));
  xWriteText(QStringLiteral("user/lastconnectiondate"), now.toString(QStringLiteral("dd/MM/yyyy")));
  xWriteText(QStringLiteral("user/lastconnectiontime"), now.toString(QStringLiteral("hh:mm")));
  if (!firstConnection) {
    const QDateTime then = QDateTime::fromString(previous, QStringLiteral("ddMMyyyyhhmm"));
    // Stamps have minute precision, so a stamp one hour old gives about 3600, counted from the
    // start of that minute; a stamp that does not parse gives 0.
    xWriteText(QStringLiteral("user/lastconnectionsecond"), QString::number(then.isValid() ? then.secsTo(now) : 0));
  }
}

void DataManager::xCloseStep(const char* step, const std::function<void()>& work) {
  try {
    // Only std::exception is caught; the step's name goes into the error log line.
    work();
  } catch (const std::exception& e) {
    KU_LOG_AT(ku::log::Level::Error, kCategory, "RZ::Dialog::DataManager::closeSession")
        << "DataManager: " << step << " failed: " << e.what();
  }
}

void DataManager::closeSession() {
  if (!session.isOpen()) {
    KU_LOG_ERROR(kCategory) << "DataManager: No session was open";
    return;
  }
  // Anonymous sessions leave no saved variables: their "user/" keys are removed, while a known
  // user's keys are moved to the long-term memory.
  xCloseStep("saving the user variables", [this] {
    if (session.isAnonymous())
      removeUserVariables();
    else
      saveUserVariables();
  });
  xCloseStep("clearing the answer keys", [this] { clearAnswerKeys(); });
  xCloseStep("logging the robot", [this] {
    const QString headId = getData(QStringLiteral("RobotConfig/Head/FullHeadId"));
    const QString bodyId = getData(QStringLiteral("Device/DeviceList/ChestBoard/BodyId"));
    logs.addLogValue(6, QStringLiteral("name"), getData(QStringLiteral("Dialog/RobotName")));
    logs.addLogValue(6, QStringLiteral("head_id"), headId);
    logs.addLogValue(6, QStringLiteral("rhm_id"), headId + "-" + bodyId);
    logs.addLogValue(6, QStringLiteral("model"), getData(QStringLiteral("Dialog/RobotModel")));
    logs.addLogValue(6, QStringLiteral("name"), getData(QStringLiteral("Dialog/MyRobotName")));
  });
  // The steps from here on are not wrapped in xCloseStep, so an exception from them reaches the
  // caller before session.close() runs.
  logs.addLogValue(0, QStringLiteral("session_type"), session.getType());
  logs.addLogValue(1, QStringLiteral("close_time"), clock().toString(kLogTimeFormat));
  logs.sendSessionLogs(session.getType());
  entries.clear();
  session.close();
}

void DataManager::openAnonymousSession(const QString& language) {
  if (!session.isAnonymous())
    return;
  // Anonymous ids count down from -1: the first call opens -1 and the second opens -2.
  ++anonymousCounter;
  openSession(-anonymousCounter, language, true, kRealSessionType);
}

QString DataManager::openTestSession(int userId, const QString& language, const QString& serverAddress) {
  // These switches are set before openSession, so its timing check clears the marks and the
  // session record gets the test type.
  logs.setLogging(true);
  logs.setHideContents(false);
  timing = true;
  logs.setServerAddress(serverAddress);
  return openSession(userId, language, false, kTestSessionType);
}

// A closed session matches no id, not even its last one.
bool DataManager::xIsSessionUser(int userId) const { return session.isOpen() && userId == session.getId(); }

QStringList DataManager::xUserKeys() {
  QStringList keys;
  for (const QString& key : getDataList(kUserPrefix))
    if (key.startsWith(kUserPrefix))
      keys.append(key);
  return keys;
}

void DataManager::xRemoveQuietly(const QString& key) {
  try {
    removeData(key);
  } catch (const std::exception&) {
    KU_LOG_VERBOSE(kCategory) << "DataManager: variable not found";
  }
}

void DataManager::loadUserVariables() {
  if (!session.isOpen() || session.isAnonymous())
    return;
  for (const QString& name : longTermMemory->getUserVariables(session.getId()))
    xWriteText(name, longTermMemory->getData(name, session.getId()));
}

void DataManager::saveUserVariables() {
  if (!session.isOpen() || session.isAnonymous())
    return;
  for (const QString& key : xUserKeys()) {
    // A failed read or a failed save leaves the key in the memory; the key is removed only after
    // setData succeeds.
    try {
      longTermMemory->setData(key, getData(key), session.getId());
    } catch (const std::exception& e) {
      // Kept in the robot memory, so the value is not lost with the session.
      KU_LOG_WARNING(kCategory) << "DataManager: " << key << " cannot be saved and stays in the memory: "
                                << e.what();
      continue;
    }
    xRemoveQuietly(key);
  }
}

void DataManager::removeUserVariables() {
  if (!session.isOpen())
    return;
  // The session need not be anonymous here; this removes the open session's "user/" keys either
  // way.
  for (const QString& key : xUserKeys())
    xRemoveQuietly(key);
}

void DataManager::clearAnswerKeys() {
  for (const char* key : kAnswerKeys)
    xWriteText(QString::fromLatin1(key), QString());
}

void DataManager::clearLastAnswer() {
  for (const char* key : kLastAnswerKeys)
    xWriteText(QString::fromLatin1(key), QString());
}

void DataManager::setUserData(const QString& name, const QString& value, int userId, bool toStore) {
  // Only a live write for the open session's user goes to the memory; every other user, or
  // toStore, goes to the long-term memory.
  if (!toStore && xIsSessionUser(userId))
    xWriteText(name, value);
  else
    longTermMemory->setData(name, value, userId);
}

QString DataManager::getUserData(const QString& name, int userId, bool fromStore) {
  return !fromStore && xIsSessionUser(userId) ? getData(name) : longTermMemory->getData(name, userId);
}

QStringList DataManager::getUserVariables(int userId) {
  // For the open session's user, the live "user/" keys are returned, which may differ from the
  // saved names until the session closes.
  return xIsSessionUser(userId) ? xUserKeys() : longTermMemory->getUserVariables(userId);
}

QSet<int> DataManager::getUserList() { return longTermMemory->getUserList(); }

void DataManager::removeUserData(int userId) { longTermMemory->removeUserData(userId); }

// Timing, languages and clock.

void DataManager::setTiming(bool on, const QString& label) {
  timing = on;
  timingLabel = label;
}

void DataManager::markTime(const QString& name, std::int64_t time) {
  if (!timing)
    return;
  // The mark is stored before deriving, so an entry whose end is this mark uses the new time; a
  // missing begin counts as 0 (DialogBegin 100 and DialogEnd 250 give Dialog 150).
  timingMarks.insert(name, time);
  for (const auto& derived : kDerivedMarks) {
    if (name == QLatin1String(derived.mark)) {
      timingMarks.insert(derived.derived, timingMarks.value(derived.end) - timingMarks.value(derived.begin));
      break;
    }
  }
  // Context is recomputed on every mark once both SLM and BNF exist, as their sum.
  if (timingMarks.contains(QStringLiteral("SLM")) && timingMarks.contains(QStringLiteral("BNF")))
    timingMarks.insert(QStringLiteral("Context"), timingMarks.value("BNF") + timingMarks.value("SLM"));
  // Listen is set to the constant kListenMark on every recorded mark.
  timingMarks.insert(QStringLiteral("Listen"), kListenMark);
}

void DataManager::setAvailableLanguage(QStringList& languages) {
  // The caller's list is changed too, and each call appends another "jpj".
  languages.append(QStringLiteral("jpj"));
  for (const QString& language : languages)
    KU_LOG_INFO("Dialog") << "Available language set to: " << language;
  availableLanguages = languages;
}

void DataManager::setClock(Clock localClock) {
  // An empty function is ignored, so the clock is never left uncallable.
  if (localClock)
    clock = std::move(localClock);
}

// Free functions.

std::string formatSigned(double value) {
  // -0.0 equals 0.0, so this assignment turns it into +0.0; then -2.5 gives "-2.5", 0 gives "+0"
  // and 3 gives "+3", while NaN fails the test and gets no sign.
  if (value == 0.0)
    value = 0.0;  // drops the sign of -0.0
  std::ostringstream text;
  if (value >= 0.0)
    text << '+';
  text << value;
  return text.str();
}

std::size_t writeToString(const void* data, std::size_t size, std::size_t count, std::string* target) {
  // All size * count bytes are appended and reported as consumed.
  target->append(static_cast<const char*>(data), size * count);
  return size * count;
}

std::size_t writeToFile(const void* data, std::size_t size, std::size_t count, std::FILE* stream) {
  // fwrite reports whole elements written, which may be fewer than count when the write fails.
  return std::fwrite(data, size, count, stream);
}

}  // namespace Dialog
}  // namespace RZ
