// Per-user variables and concepts in SQLite files, behind one exclusive lock.
#include "data/LongTermMemory.h"

#include "data/ValueArrays.h"
#include "platform/Log.h"
#include "platform/Path.h"

#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <exception>

namespace RZ {
namespace Dialog {

namespace {

const ku::log::CategoryHandle kCategory = ku::log::addCategory("Dialog.LongTermMemory");

const std::string kUser = "user";
const std::string kVariableTable = "variable";
const std::string kConceptTable = "concept";
// createTable hands this text to definitionsOf, which strips the parentheses and quotes each
// column name, so the table gets the columns userID, variableName and variableValue.
const std::string kVariableColumns = "(userID int, variableName text, variableValue text)";
const std::string kConceptColumns = "(language text, conceptName text, conceptContent text)";

// Conditions; their "?" are bound in the order written.
const std::string kUserAndName = "userID=? AND variableName=?";
const std::string kUserOnly = "userID=?";
// This condition has no "?", so callers pass no parameters: prepare demands exactly as many
// bindings as the condition asks for.
const std::string kEveryRow = "rowid>0";
const std::string kLanguageAndConcept = "language=? AND conceptName=?";
const std::string kLanguageOnly = "language=?";

// The self-test row, removed again once read back.
const QString kTestName = QStringLiteral("testDatabase");
const QString kTestValue = QStringLiteral("OneTwoOneTwo");
const int kTestUser = 1;

// The constructor loop runs the self-test at most this many times. When the second run fails, the
// loop ends with "user" gone from the map.
const int kUserDatabaseAttempts = 2;  // the first test, and one test of a database made anew
// The "" entry renames the database file itself. The others are SQLite's rollback journal,
// write-ahead log and shared-memory files of the same name.
const char* const kDatabaseFileSuffixes[] = {"", "-journal", "-wal", "-shm"};

RZValue text(const QString& value) { return RZValue(value.toStdString()); }

// The cell must hold a String, as cells read by cellOf from text columns do.
QString textOf(const RZValue& cell) { return QString::fromStdString(static_cast<const TRZValueString&>(cell)); }

// Sets `column` to `value` on the rows matching the condition, or inserts `row` when none does.
void upsert(RZDatabaseManager& db, const std::string& table, const std::string& condition, const RZValue& parameters,
            const std::string& column, const RZValue& value, const RZValue& row) {
  if (db.select(table, condition, column, parameters).getSize() > 0)
    db.updateRow(table, arrayOf({columnPair(column, value)}), condition, parameters);
  else
    db.insertRow(table, row);
}

// Cell 0 of every row.
std::vector<RZValue> firstCells(const RZValue& rows) {
  std::vector<RZValue> cells;
  for (int i = 0; i < rows.getSize(); ++i)
    cells.push_back(rows[i][0]);
  return cells;
}

std::string qualified(const char* function) { return std::string("RZ::Dialog::LongTermMemory::") + function; }

}  // namespace

LongTermMemory::LongTermMemory() : databaseFolder(ku::path::userWritableDataPath("databases", "")) {
  // A database that fails to open is logged inside openDatabase and stays out of the map; the loop
  // goes on with the next name.
  for (const char* database : {"user", "learning", "testLearning"})
    openDatabase(database, false, false);
  // Trace: the first test fails on a damaged file, which is set aside. The second xPassesSelfTest
  // reopens the name, creating an empty file. When it reads the test row back, the re-creation is
  // logged and the constructor returns.
  for (int attempt = 1; attempt <= kUserDatabaseAttempts; ++attempt) {
    if (xPassesSelfTest()) {
      if (attempt > 1) {
        KU_LOG_INFO(kCategory) << "User database re-creation succeed";
      }
      return;
    }
    // This text stays when the map has no "user" entry, which happens when openDatabase failed
    // inside the self-test and checkHealth is never called.
    std::string detail = "the database file cannot be opened";
    const auto user = databases.find(kUser);
    const RZDatabaseManager::Health health =
        user == databases.end() ? RZDatabaseManager::Health::Unavailable : user->second->checkHealth(&detail);
    // Every answer other than Corrupt, Sound included, lands here: the database is closed for this
    // process and its file is kept.
    if (health != RZDatabaseManager::Health::Corrupt) {
      // Busy, full or unreadable is no damage: the file stays as it is, only this process goes without it.
      KU_LOG_ERROR(kCategory) << "User database unavailable: " << detail;
      // From here on, every user-variable and concept operation logs "Cannot find database user"
      // and acts as on an empty table.
      databases.erase(kUser);
      return;
    }
    // The next openDatabase call in the self-test then makes a new, empty database under the old
    // name.
    xSetUserDatabaseAside();
    KU_LOG_INFO(kCategory) << "User database corrupted";
  }
}

bool LongTermMemory::xPassesSelfTest() {
  if (!openDatabase(kUser, false, false))
    return false;
  const std::vector<std::string> tables = getTableNames(kUser);
  // Only table names are compared, so an existing table keeps whatever columns it has.
  for (const auto& table :
       {std::make_pair(kVariableTable, kVariableColumns), std::make_pair(kConceptTable, kConceptColumns)})
    if (std::find(tables.begin(), tables.end(), table.first) == tables.end())
      createTable(kUser, table.first, table.second);
  setData(kTestName, kTestValue, kTestUser);
  // setData and getData each take the lock on their own. An error in either is logged by xOnUser,
  // and getData then answers "", which fails the comparison.
  const bool readBack = getData(kTestName, kTestUser) == kTestValue;
  // The test row is deleted whatever the read-back gave, and the result of the deletion is not
  // checked.
  xOnUser("LongTermMemory", [&](RZDatabaseManager& db) {
    db.deleteRow(kVariableTable, kUserAndName, arrayOf({RZValue(kTestUser), text(kTestName)}));
  });
  return readBack;
}

void LongTermMemory::xSetUserDatabaseAside() {
  databases.erase(kUser);  // closes the file; no other thread can reach the object yet
  const QString path = QString::fromStdString(databaseFolder + "/" + kUser + ".sqlite");
  // The timestamp runs down to milliseconds, so a second set-aside in the same run gets a new
  // name. Each companion file keeps its suffix after the stamp.
  const QString aside = path + ".corrupt-" + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
  for (const char* suffix : kDatabaseFileSuffixes) {
    // A missing companion file is skipped. A failed rename is only logged, and the loop goes on
    // with the next suffix.
    if (QFile::exists(path + suffix) && !QFile::rename(path + suffix, aside + suffix)) {
      KU_LOG_ERROR(kCategory) << "Cannot set aside " << path + suffix;
    }
  }
}

bool LongTermMemory::openDatabase(const std::string& database, bool reset, bool readOnly) {
  boost::unique_lock<boost::shared_mutex> lock(mutex);
  auto found = databases.find(database);
  // A database that is already open is reused as it is: readOnly matters only on the first open,
  // and only reset is applied again.
  if (found == databases.end()) {
    try {
      found = databases
                  .emplace(database, boost::shared_ptr<RZDatabaseManager>(
                                         new RZDatabaseManager(databaseFolder + "/" + database + ".sqlite", readOnly)))
                  .first;
    } catch (const std::exception& e) {
      // The manager's constructor throws when SQLite cannot open the file. The name then stays out
      // of the map.
      KU_LOG_ERROR(kCategory) << e.what();
      return false;
    }
  }
  if (reset)
    found->second->resetDatabase();
  return true;
}

bool LongTermMemory::xOn(const std::string& database, const char* function, const Call& call) {
  // One exclusive lock covers every database and is held while `call` runs, so calls on different
  // databases wait for each other. `call` must not call back into this object, because the lock is
  // not recursive. An exception from `call` releases the lock and reaches the caller.
  boost::unique_lock<boost::shared_mutex> lock(mutex);
  const auto found = databases.find(database);
  if (found == databases.end()) {
    KU_LOG_AT(ku::log::Level::Error, "RZDbManager", qualified(function)) << "Cannot find database " << database;
    return false;
  }
  call(*found->second);
  return true;
}

void LongTermMemory::xOnUser(const char* function, const Call& call) {
  // Only std::exception is caught. xOn's false answer is dropped because xOn has already written
  // its "Cannot find database" line.
  try {
    xOn(kUser, function, call);
  } catch (const std::exception& e) {
    KU_LOG_AT(ku::log::Level::Error, "Dialog.db", qualified(function)) << "Db error: " << e.what();
  }
}

std::vector<std::string> LongTermMemory::getTableNames(const std::string& database) {
  std::vector<std::string> names;
  xOn(database, "getTableNames", [&](RZDatabaseManager& db) { names = db.getTableNames(); });
  return names;
}

bool LongTermMemory::createTable(const std::string& database, const std::string& table, const std::string& columnList) {
  // The answer is true only when the database was found and the manager answered 0, SQLite's
  // success code. The methods below that answer bool follow the same pattern.
  int code = -1;
  return xOn(database, "createTable", [&](RZDatabaseManager& db) { code = db.createTable(table, columnList); }) &&
         code == 0;
}

bool LongTermMemory::addColumn(const std::string& database, const std::string& table, const std::string& column,
                               const std::string& type) {
  int code = -1;
  return xOn(database, "addColumn", [&](RZDatabaseManager& db) { code = db.addColumn(table, column, type); }) &&
         code == 0;
}

bool LongTermMemory::resetDatabase(const std::string& database) {
  int code = -1;
  return xOn(database, "resetDatabase", [&](RZDatabaseManager& db) { code = db.resetDatabase(); }) && code == 0;
}

bool LongTermMemory::dropTable(const std::string& database, const std::string& table) {
  int code = -1;
  return xOn(database, "dropTable", [&](RZDatabaseManager& db) { code = db.dropTable(table); }) && code == 0;
}

bool LongTermMemory::insertRow(const std::string& database, const std::string& table, const RZValue& row) {
  int code = -1;
  return xOn(database, "insertRow", [&](RZDatabaseManager& db) { code = db.insertRow(table, row); }) && code == 0;
}

bool LongTermMemory::updateRow(const std::string& database, const std::string& table, const RZValue& values,
                               const std::string& condition, const RZValue& parameters) {
  int code = -1;
  return xOn(database, "updateRow",
             [&](RZDatabaseManager& db) { code = db.updateRow(table, values, condition, parameters); }) &&
         code == 0;
}

bool LongTermMemory::deleteRow(const std::string& database, const std::string& table, const std::string& condition,
                               const RZValue& parameters) {
  int code = -1;
  return xOn(database, "deleteRow", [&](RZDatabaseManager& db) { code = db.deleteRow(table, condition, parameters); }) &&
         code == 0;
}

RZValue LongTermMemory::select(const std::string& database, const std::string& table, const std::string& condition,
                               const std::string& columnList, const RZValue& parameters) {
  // The answer starts as the String "", so a missing database answers "" while a select with no
  // matching rows answers an empty Array. An RZError from the manager passes through.
  RZValue answer("");
  xOn(database, "select", [&](RZDatabaseManager& db) { answer = db.select(table, condition, columnList, parameters); });
  return answer;
}

RZValue LongTermMemory::intersect(const std::string& database, const std::string& firstTable,
                                  const std::string& firstColumn, const std::string& firstCondition,
                                  const std::string& secondTable, const std::string& secondColumn,
                                  const std::string& secondCondition, const RZValue& parameters) {
  RZValue answer("");
  // The manager binds `parameters` to the "?" of the first condition and then to those of the
  // second.
  xOn(database, "intersect", [&](RZDatabaseManager& db) {
    answer = db.intersect(firstTable, firstColumn, firstCondition, secondTable, secondColumn, secondCondition,
                          parameters);
  });
  return answer;
}

void LongTermMemory::setData(const QString& name, const QString& value, int userId) {
  // The parameters are bound in the order of kUserAndName: the user id first, then the name.
  const RZValue parameters = arrayOf({RZValue(userId), text(name)});
  xOnUser("setData", [&](RZDatabaseManager& db) {
    // Example: setData("mood", "happy", 7) updates variableValue on user 7's row named "mood" if
    // there is one. Otherwise it inserts userID 7, variableName "mood" and variableValue "happy".
    upsert(db, kVariableTable, kUserAndName, parameters, "variableValue", text(value),
           arrayOf({columnPair("userID", RZValue(userId)), columnPair("variableName", text(name)),
                    columnPair("variableValue", text(value))}));
  });
}

QString LongTermMemory::getData(const QString& name, int userId) {
  QString value;
  xOnUser("getData", [&](RZDatabaseManager& db) {
    const RZValue rows =
        db.select(kVariableTable, kUserAndName, "variableValue", arrayOf({RZValue(userId), text(name)}));
    // Only the first matching row is read; upsert keeps at most one row per user id and name.
    if (rows.getSize() > 0)
      value = textOf(rows[0][0]);
  });
  return value;
}

QStringList LongTermMemory::getUserVariables(int userId) {
  QStringList names;
  xOnUser("getUserVariables", [&](RZDatabaseManager& db) {
    // A single non-Array value is bound as the one parameter of kUserOnly.
    for (const RZValue& cell : firstCells(db.select(kVariableTable, kUserOnly, "variableName", RZValue(userId))))
      names.append(textOf(cell));
  });
  return names;
}

QSet<int> LongTermMemory::getUserList() {
  QSet<int> users;
  xOnUser("getUserList", [&](RZDatabaseManager& db) {
    // There is one row per saved variable, so a user's id comes back once per variable; the QSet
    // keeps each id once.
    for (const RZValue& cell : firstCells(db.select(kVariableTable, kEveryRow, "userID")))
      users.insert(static_cast<int>(cell));
  });
  return users;
}

void LongTermMemory::removeUserData(int userId) {
  xOnUser("removeUserData", [&](RZDatabaseManager& db) { db.deleteRow(kVariableTable, kUserOnly, RZValue(userId)); });
}

void LongTermMemory::setConcept(const QString& concept, const QString& language, const QStringList& items) {
  // Every item is checked before anything is written. getConcept splits the stored text at "|", so
  // an item holding one would come back as several.
  for (const QString& item : items) {
    if (item.contains(QLatin1Char('|'))) {
      KU_LOG_ERROR(kCategory) << "Concept " << concept << " not stored: its item \"" << item
                              << "\" holds the item separator \"|\"";
      return;
    }
  }
  // Example: the items "red" and "blue" are stored as "red|blue". An empty list is stored as "",
  // which getConcept splits into a list of one empty item.
  const QString joined = items.join(QLatin1Char('|'));
  const RZValue parameters = arrayOf({text(language), text(concept)});
  xOnUser("setConcept", [&](RZDatabaseManager& db) {
    upsert(db, kConceptTable, kLanguageAndConcept, parameters, "conceptContent", text(joined),
           arrayOf({columnPair("language", text(language)), columnPair("conceptName", text(concept)),
                    columnPair("conceptContent", text(joined))}));
  });
}

QHash<QString, QStringList> LongTermMemory::getConcept(const QString& language) {
  QHash<QString, QStringList> concepts;
  xOnUser("getConcept", [&](RZDatabaseManager& db) {
    const RZValue rows = db.select(kConceptTable, kLanguageOnly, "conceptName,conceptContent", text(language));
    for (int i = 0; i < rows.getSize(); ++i)
      concepts.insert(textOf(rows[i][0]), textOf(rows[i][1]).split(QLatin1Char('|')));
  });
  return concepts;
}

void LongTermMemory::clearConcepts() {
  xOnUser("clearConcepts", [&](RZDatabaseManager& db) { db.deleteRow(kConceptTable, kEveryRow); });
}

void LongTermMemory::clearConcept(const QString& concept, const QString& language) {
  xOnUser("clearConcept", [&](RZDatabaseManager& db) {
    db.deleteRow(kConceptTable, kLanguageAndConcept, arrayOf({text(language), text(concept)}));
  });
}

}  // namespace Dialog
}  // namespace RZ
