// What must outlive a dialog session, kept in local SQLite database files: the saved variables of
// each known user (table "variable" of the database "user") and the contents of concepts per
// language (table "concept"). One RZDatabaseManager per database file "<name>.sqlite" in the
// user-writable "databases" folder; one exclusive lock around every use of them. At construction
// a self-test writes, reads back and removes a test row; a "user" database that SQLite finds
// damaged is set aside (renamed, never deleted) and made anew once.
#pragma once

#include "data/RZDatabaseManager.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <boost/shared_ptr.hpp>
#include <boost/thread/shared_mutex.hpp>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace RZ {
namespace Dialog {

class LongTermMemory {
public:
  /// Opens "user", "learning" and "testLearning" in the "databases" folder of the user-writable
  /// data path (created when missing), then tests the user database (see the file comment). A
  /// database that cannot be opened stays closed: operations on it log "Cannot find database "
  /// and its name on "RZDbManager" and answer false or empty. Never throws.
  LongTermMemory();
  LongTermMemory(const LongTermMemory&) = delete;
  LongTermMemory& operator=(const LongTermMemory&) = delete;

  /// Opens the database file "<folder>/<name>.sqlite" when it is not open yet (reset drops its
  /// tables; readOnly opens it for reading only). False when the file cannot be opened.
  bool openDatabase(const std::string& database, bool reset, bool readOnly);

  // Generic operations: each runs one call of the database's RZDatabaseManager under the lock.
  // The int answers of the module become true for 0. A database that is not open answers false,
  // an empty list or the String "" (after the "Cannot find database" line). Conditions bind their
  // "?" from `parameters` (an Array); select and intersect throw the module's RZError.
  std::vector<std::string> getTableNames(const std::string& database);
  bool createTable(const std::string& database, const std::string& table, const std::string& columnList);
  bool addColumn(const std::string& database, const std::string& table, const std::string& column,
                 const std::string& type);
  bool resetDatabase(const std::string& database);
  bool dropTable(const std::string& database, const std::string& table);
  bool insertRow(const std::string& database, const std::string& table, const RZValue& row);
  bool updateRow(const std::string& database, const std::string& table, const RZValue& values,
                 const std::string& condition, const RZValue& parameters = RZValue());
  bool deleteRow(const std::string& database, const std::string& table, const std::string& condition,
                 const RZValue& parameters = RZValue());
  RZValue select(const std::string& database, const std::string& table, const std::string& condition,
                 const std::string& columnList, const RZValue& parameters = RZValue());
  RZValue intersect(const std::string& database, const std::string& firstTable, const std::string& firstColumn,
                    const std::string& firstCondition, const std::string& secondTable,
                    const std::string& secondColumn, const std::string& secondCondition,
                    const RZValue& parameters = RZValue());

  // User variables and concepts, on the database "user". A failing database call is logged as
  // "Db error" on "Dialog.db" and the operation acts as on an empty table. Each operation runs
  // under the lock as a whole, so concurrent writers never duplicate a row.

  /// Stores the value of the user's variable; at most one row per user id and name.
  void setData(const QString& name, const QString& value, int userId);
  /// The stored value, byte for byte; "" when there is none.
  QString getData(const QString& name, int userId);
  /// The names of the user's saved variables, in row order.
  QStringList getUserVariables(int userId);
  /// The ids of every user with at least one saved variable.
  QSet<int> getUserList();
  /// Removes every saved variable of the user.
  void removeUserData(int userId);
  /// Stores the concept's items joined with "|"; an item that holds "|" is refused with an error
  /// line and nothing is stored.
  void setConcept(const QString& concept, const QString& language, const QStringList& items);
  /// Every concept of the language, by name, with its items.
  QHash<QString, QStringList> getConcept(const QString& language);
  void clearConcepts();
  void clearConcept(const QString& concept, const QString& language);

  /// The folder of the database files.
  const std::string& folder() const { return databaseFolder; }

private:
  using Call = std::function<void(RZDatabaseManager&)>;
  /// Runs `call` on the open database under the lock; false (after the log line naming
  /// `function`) when it is not open.
  bool xOn(const std::string& database, const char* function, const Call& call);
  /// xOn on "user", with any failure of the call logged as "Db error".
  void xOnUser(const char* function, const Call& call);
  /// Creates the missing tables, writes, reads back and removes the test row; true when it read back.
  bool xPassesSelfTest();
  /// Closes "user" and renames its file and journal aside.
  void xSetUserDatabaseAside();

  boost::shared_mutex mutex;   // only its exclusive lock is taken
  std::string databaseFolder;  // the database folder, set once
  std::map<std::string, boost::shared_ptr<RZDatabaseManager>> databases;  // the open databases by name
};

}  // namespace Dialog
}  // namespace RZ
