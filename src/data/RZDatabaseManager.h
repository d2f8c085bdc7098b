// The platform's database module: one SQLite 3 database file, with tables created, changed and
// queried by name. Table and column names are checked against [A-Za-z_][A-Za-z0-9_]* and quoted;
// every value travels as a bound parameter, never inside the SQL text, so a value can only ever
// touch its own row. A condition is an SQL expression over the table's columns and "rowid" whose
// values are written as "?" and bound, in order, from an Array of parameters. Rows come back as
// RZValue Arrays of cells: INTEGER as Int, REAL as Float, TEXT as String, NULL as Invalid, BLOB as
// Binary. Int answers are 0 on success and the SQLite result code otherwise (with a log line on
// "RZDbManager"). The module sits with the data services because its rows are RZValues.
#pragma once

#include "value/RZValue.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

class RZDatabaseManager {
public:
  /// The default wait for a lock held by another connection.
  static const int kBusyTimeoutMilliseconds = 5000;

  /// What a health check found.
  enum class Health {
    Sound,       // the quick check answered "ok"
    Corrupt,     // the file is damaged or is no database at all
    Unavailable  // the check could not run (busy, full disk, I/O error, ...): nothing is known
  };

  /// Opens the database file at `path`, creating a missing file (not its folder). With `readOnly`
  /// the file is opened for reading only and never created. Throws RZError when the file cannot be
  /// opened. A statement waits up to `busyTimeoutMilliseconds` for a lock that another connection
  /// holds, then fails with SQLite's busy code.
  RZDatabaseManager(const std::string& path, bool readOnly, int busyTimeoutMilliseconds = kBusyTimeoutMilliseconds);
  /// Closes the file.
  ~RZDatabaseManager();
  RZDatabaseManager(const RZDatabaseManager&) = delete;
  RZDatabaseManager& operator=(const RZDatabaseManager&) = delete;

  /// Creates a table from a column list text such as "(userID int, variableName text)": each
  /// definition is a column name followed by type words, all plain names.
  int createTable(const std::string& table, const std::string& columnList);
  /// Adds the column `column` of type `type` (a plain name, or empty) to the table.
  int addColumn(const std::string& table, const std::string& column, const std::string& type);
  /// Drops every table.
  int resetDatabase();
  int dropTable(const std::string& table);
  /// Inserts one row given as an Array of [column name String, value] pairs.
  int insertRow(const std::string& table, const RZValue& row);
  /// Sets the [column, value] pairs of `values` on every row that matches the condition.
  int updateRow(const std::string& table, const RZValue& values, const std::string& condition,
                const RZValue& parameters = RZValue());
  /// Removes every row that matches the condition.
  int deleteRow(const std::string& table, const std::string& condition, const RZValue& parameters = RZValue());
  /// The asked columns ("*", or names separated by ",") of the rows that match the condition (an
  /// empty condition matches every row), as an Array of rows. Throws RZError on any failure.
  RZValue select(const std::string& table, const std::string& condition, const std::string& columnList,
                 const RZValue& parameters = RZValue());
  /// The values of the first column among the matching rows of the first table that are also
  /// values of the second column among the matching rows of the second table, as an Array of
  /// one-cell rows. The parameters bind the first condition's "?" and then the second's. Throws
  /// RZError on any failure.
  RZValue intersect(const std::string& firstTable, const std::string& firstColumn, const std::string& firstCondition,
                    const std::string& secondTable, const std::string& secondColumn,
                    const std::string& secondCondition, const RZValue& parameters = RZValue());
  /// The names of the tables, in ascending order; empty when they cannot be read.
  std::vector<std::string> getTableNames();
  /// Runs SQLite's quick check; `detail` (when given) receives what SQLite said.
  Health checkHealth(std::string* detail = nullptr);
  /// The path of the database file.
  const std::string& path() const { return filePath; }

  /// True for a plain name that may be used as a table or column name.
  static bool isPlainName(const std::string& name);

private:
  /// Runs `sql` with the bindings to its end under the lock; answers its rows. Throws the
  /// statement's failure.
  RZValue xExecute(const std::string& sql, const std::vector<RZValue>& bindings);
  /// Runs `work` and answers 0, or logs its failure for `operation` and answers the failure's code.
  int xAnswer(const char* operation, const std::function<void()>& work);
  /// Runs `work` and answers its rows, or throws RZError naming `operation`.
  RZValue xRows(const char* operation, const std::function<RZValue()>& work);

  std::mutex mutex;       // one statement at a time on the connection
  std::string filePath;   // the database file
  sqlite3* db = nullptr;  // the open connection; never null after construction
};
