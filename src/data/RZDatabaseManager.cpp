// SQLite statements built from checked, quoted names, with every value bound as a parameter.
#include "data/RZDatabaseManager.h"

#include "platform/Log.h"
#include "value/RZError.h"

#include <sqlite3.h>

#include <cctype>
#include <sstream>

namespace {

const ku::log::CategoryHandle kCategory = ku::log::addCategory("RZDbManager");

// A refused or failed statement: the SQLite result code (SQLITE_MISUSE for refused input) and why.
struct Failure {
  int code;
  std::string text;
};

using Bindings = std::vector<RZValue>;

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return std::string();
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// getline drops a trailing empty piece, so it is added back: "a,b," gives "a", "b" and "", and
// quoted then refuses the empty name. Each piece is trimmed.
std::vector<std::string> splitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator))
    parts.push_back(trimmed(part));
  if (!text.empty() && text.back() == separator)
    parts.emplace_back();
  return parts;
}

// The name between double quotes, once it is known to be a plain name.
std::string quoted(const std::string& name) {
  // Only plain names are put between quotes, so no name can hold a quote that ends the quoted
  // text.
  if (!RZDatabaseManager::isPlainName(name))
    throw Failure{SQLITE_MISUSE, "refused name \"" + name + "\""};
  return "\"" + name + "\"";
}

std::string whereClause(const std::string& condition) {
  // A blank condition means no WHERE clause, so deleteRow with "" deletes every row. The condition
  // goes into the SQL as written; prepare refuses a second statement in it or a wrong count of
  // "?".
  return trimmed(condition).empty() ? std::string() : " WHERE " + condition;
}

// "*" or the quoted names of a comma-separated column list.
std::string columnsOf(const std::string& columnList) {
  // Example: "conceptName,conceptContent" becomes the two names, each in double quotes, joined by
  // a comma.
  if (trimmed(columnList) == "*")
    return "*";
  std::string columns;
  for (const std::string& column : splitAt(columnList, ','))
    columns += (columns.empty() ? "" : ",") + quoted(column);
  return columns;
}

// "(name type words, ...)" with every word a plain name; the names quoted.
std::string definitionsOf(const std::string& columnList) {
  // Example: "(userID int, variableName text)" loses its parentheses. Each definition becomes its
  // first word quoted plus the other words bare, giving ("userID" int, "variableName" text). A
  // word that is not a plain name goes through quoted, which refuses it, so "varchar(10)" fails
  // with SQLITE_MISUSE.
  std::string list = trimmed(columnList);
  if (list.size() >= 2 && list.front() == '(' && list.back() == ')')
    list = list.substr(1, list.size() - 2);
  std::string definitions;
  for (const std::string& definition : splitAt(list, ',')) {
    std::istringstream words(definition);
    std::string word;
    std::string column;
    while (words >> word)
      column += column.empty() ? quoted(word) : " " + (RZDatabaseManager::isPlainName(word) ? word : quoted(word));
    if (column.empty())
      throw Failure{SQLITE_MISUSE, "empty column definition in \"" + columnList + "\""};
    definitions += (definitions.empty() ? "" : ", ") + column;
  }
  return "(" + definitions + ")";
}

// Appends the parameters: none for an Invalid value, the elements of an Array, else the value.
void append(Bindings& bindings, const RZValue& parameters) {
  // Example: RZValue(7) gives one binding, an Array of a user id and a name gives two, and the
  // default Invalid value gives none.
  if (parameters.isArray()) {
    for (int i = 0; i < parameters.getSize(); ++i)
      bindings.push_back(static_cast<const RZValue&>(parameters)[i]);
  } else if (parameters.isValid()) {
    bindings.push_back(parameters);
  }
}

// The [column, value] pairs of a row or of update values: quoted columns, values to bind.
void pairsOf(const RZValue& row, std::vector<std::string>& columns, Bindings& values) {
  // A row looks like [["userID", 7], ["variableName", "mood"]]. Columns and values come out in the
  // same order, so the i-th quoted column matches the i-th value to bind.
  if (!row.isArray() || row.getSize() == 0)
    throw Failure{SQLITE_MISUSE, "a row is a non-empty Array of [column, value] pairs"};
  for (int i = 0; i < row.getSize(); ++i) {
    const RZValue& pair = static_cast<const RZValue&>(row)[i];
    if (!pair.isArray() || pair.getSize() != 2 || !pair[0].isString())
      throw Failure{SQLITE_MISUSE, "element " + std::to_string(i) + " of the row is no [column, value] pair"};
    columns.push_back(quoted(static_cast<const TRZValueString&>(pair[0])));
    values.push_back(pair[1]);
  }
}

void bind(sqlite3_stmt* statement, int index, const RZValue& value) {
  int code = SQLITE_OK;
  // Bool and Int are both bound as int, and an Invalid value becomes SQL NULL.
  switch (value.getType()) {
    case RZValue::Invalid: code = sqlite3_bind_null(statement, index); break;
    case RZValue::Bool:
    case RZValue::Int: code = sqlite3_bind_int(statement, index, static_cast<int>(value)); break;
    case RZValue::Float: code = sqlite3_bind_double(statement, index, value.getFloatValue()); break;
    case RZValue::String: {
      const TRZValueString& text = value;
      // The explicit length keeps any bytes after an embedded NUL. SQLITE_TRANSIENT makes SQLite
      // copy the text, so the RZValue need not outlive the statement.
      code = sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      break;
    }
    case RZValue::Object:
    case RZValue::Binary:
      code = sqlite3_bind_blob64(statement, index, value.getBinaryData(), static_cast<sqlite3_uint64>(value.getSize()),
                                 SQLITE_TRANSIENT);
      break;
    default: throw Failure{SQLITE_MISUSE, "an Array cannot be stored in a cell"};
  }
  if (code != SQLITE_OK)
    throw Failure{code, sqlite3_errstr(code)};
}

RZValue cellOf(sqlite3_stmt* statement, int column) {
  // This is the reverse of bind: NULL comes back as an Invalid value, integers are read as 64-bit
  // and narrowed to int, and text is copied with its byte count.
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: return RZValue(static_cast<int>(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT: return RZValue(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
      const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      return RZValue(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, column))));
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
      return RZValue(RZValue::ByteVector(bytes, bytes + sqlite3_column_bytes(statement, column)));
    }
    default: return RZValue();
  }
}

// Finalizes a statement when the scope ends.
struct Statement {
  sqlite3_stmt* handle;
  // sqlite3_finalize on a null handle does nothing, which lets prepare hand the statement on
  // without finalizing it.
  ~Statement() { sqlite3_finalize(handle); }
};

bool isCorruption(int code) {
  // Extended result codes keep the primary code in the low byte, so an extended corruption code
  // also counts.
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace

bool RZDatabaseManager::isPlainName(const std::string& name) {
  // Example: "user_1" and "_x" pass, while "", "1user", "a-b" and any name with a byte above 127
  // fail. The last check stops a locale that calls such bytes letters from letting them through.
  if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
    return false;
  for (const char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_') || static_cast<unsigned char>(c) > 127)
      return false;
  return true;
}

RZDatabaseManager::RZDatabaseManager(const std::string& path, bool readOnly, int busyTimeoutMilliseconds)
    : filePath(path) {
  const int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  const int code = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (code != SQLITE_OK) {
    // sqlite3_open_v2 may hand back a connection even when it fails, so that connection is closed
    // here; sqlite3_close accepts null.
    const std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    sqlite3_close(db);
    throw RZError("RZDatabaseManager", "RZDatabaseManager", "Cannot open database file " + path + ": " + reason);
  }
  // A busy database is retried for up to this many milliseconds before a statement fails with
  // SQLITE_BUSY.
  sqlite3_busy_timeout(db, busyTimeoutMilliseconds);
}

RZDatabaseManager::~RZDatabaseManager() { sqlite3_close(db); }

namespace {

// Prepares one statement (a second one in the text is refused) and binds the values in order.
sqlite3_stmt* prepare(sqlite3* db, const std::string& sql, const Bindings& bindings) {
  sqlite3_stmt* statement = nullptr;
  const char* tail = nullptr;
  // Only the first statement is compiled; `tail` points at the rest of the text.
  const int code = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &statement, &tail);
  if (code != SQLITE_OK)
    throw Failure{code, sqlite3_errmsg(db)};
  Statement guard{statement};
  // A condition such as "x=1; DROP TABLE y" is therefore refused before anything runs.
  if (tail && !trimmed(tail).empty())
    throw Failure{SQLITE_MISUSE, "a condition holds a second statement"};
  // The count of "?" must equal the count of bindings exactly; a condition with none, like
  // "rowid>0", takes no parameters.
  if (sqlite3_bind_parameter_count(statement) != static_cast<int>(bindings.size()))
    throw Failure{SQLITE_MISUSE, std::to_string(sqlite3_bind_parameter_count(statement)) + " parameters asked, " +
                                     std::to_string(bindings.size()) + " given"};
  for (size_t i = 0; i < bindings.size(); ++i)
    bind(statement, static_cast<int>(i) + 1, bindings[i]);
  // If anything above throws, the guard finalizes the statement. On success, ownership passes to
  // the caller, rowsOf.
  guard.handle = nullptr;
  return statement;
}

// Runs a prepared statement to its end; answers its rows.
RZValue rowsOf(sqlite3* db, sqlite3_stmt* handle) {
  Statement statement{handle};
  RZValue rows;
  // rows is an empty Array from the start, so a statement without rows (CREATE, INSERT, DELETE)
  // answers an empty Array rather than Invalid.
  rows.arraySetSize(0);
  for (;;) {
    const int code = sqlite3_step(handle);
    if (code == SQLITE_DONE)
      return rows;
    // Any code other than a row or the end throws, SQLITE_BUSY after the timeout included. The
    // Statement guard still finalizes.
    if (code != SQLITE_ROW)
      throw Failure{code, sqlite3_errmsg(db)};
    RZValue row;
    row.arraySetSize(sqlite3_column_count(handle));
    for (int column = 0; column < row.getSize(); ++column)
      row[column] = cellOf(handle, column);
    rows.arrayPush(row);
  }
}

}  // namespace

RZValue RZDatabaseManager::xExecute(const std::string& sql, const Bindings& bindings) {
  // Each manager has one connection, and this lock keeps two threads from stepping statements on
  // it at once.
  std::lock_guard<std::mutex> lock(mutex);
  return rowsOf(db, prepare(db, sql, bindings));
}

int RZDatabaseManager::xAnswer(const char* operation, const std::function<void()>& work) {
  try {
    work();
    return SQLITE_OK;
  } catch (const Failure& failure) {
    KU_LOG_AT(ku::log::Level::Error, kCategory, std::string("RZDatabaseManager::") + operation)
        << filePath << ": " << failure.text;
    // The failure's SQLite code is answered (SQLITE_MISUSE for refused input), so callers test for
    // 0.
    return failure.code;
  }
}

RZValue RZDatabaseManager::xRows(const char* operation, const std::function<RZValue()>& work) {
  try {
    return work();
  } catch (const Failure& failure) {
    // The file path is added so that callers of select and intersect see which database failed.
    throw RZError("RZDatabaseManager", operation, filePath + ": " + failure.text);
  }
}

int RZDatabaseManager::createTable(const std::string& table, const std::string& columnList) {
  return xAnswer("createTable", [&] { xExecute("CREATE TABLE " + quoted(table) + " " + definitionsOf(columnList), {}); });
}

int RZDatabaseManager::addColumn(const std::string& table, const std::string& column, const std::string& type) {
  return xAnswer("addColumn", [&] {
    const std::string typeText = trimmed(type).empty() ? std::string() : " " + quoted(trimmed(type));
    xExecute("ALTER TABLE " + quoted(table) + " ADD COLUMN " + quoted(column) + typeText, {});
  });
}

int RZDatabaseManager::resetDatabase() {
  return xAnswer("resetDatabase", [&] {
    // The drops run in one transaction: a Failure on any of them rolls all of them back, then is
    // rethrown and turned into the answer code. getTableNames logs its own failure and answers an
    // empty list, so nothing is dropped then.
    xExecute("BEGIN", {});
    try {
      for (const std::string& table : getTableNames())
        xExecute("DROP TABLE " + quoted(table), {});
      xExecute("COMMIT", {});
    } catch (const Failure&) {
      xExecute("ROLLBACK", {});
      throw;
    }
  });
}

int RZDatabaseManager::dropTable(const std::string& table) {
  return xAnswer("dropTable", [&] { xExecute("DROP TABLE " + quoted(table), {}); });
}

int RZDatabaseManager::insertRow(const std::string& table, const RZValue& row) {
  return xAnswer("insertRow", [&] {
    std::vector<std::string> columns;
    Bindings values;
    pairsOf(row, columns, values);
    std::string names;
    std::string marks;
    for (const std::string& column : columns) {
      names += (names.empty() ? "" : ",") + column;
      marks += marks.empty() ? "?" : ",?";
    }
    // Example: the row above becomes INSERT INTO "variable" ("userID","variableName") VALUES
    // (?,?), with 7 and "mood" bound.
    xExecute("INSERT INTO " + quoted(table) + " (" + names + ") VALUES (" + marks + ")", values);
  });
}

int RZDatabaseManager::updateRow(const std::string& table, const RZValue& values, const std::string& condition,
                                 const RZValue& parameters) {
  return xAnswer("updateRow", [&] {
    std::vector<std::string> columns;
    Bindings bindings;
    pairsOf(values, columns, bindings);
    // The values are bound first and the condition's parameters after them, matching the order of
    // the "?" in SET and then WHERE.
    append(bindings, parameters);
    std::string assignments;
    for (const std::string& column : columns)
      assignments += (assignments.empty() ? "" : ",") + column + "=?";
    xExecute("UPDATE " + quoted(table) + " SET " + assignments + whereClause(condition), bindings);
  });
}

int RZDatabaseManager::deleteRow(const std::string& table, const std::string& condition, const RZValue& parameters) {
  return xAnswer("deleteRow", [&] {
    Bindings bindings;
    append(bindings, parameters);
    xExecute("DELETE FROM " + quoted(table) + whereClause(condition), bindings);
  });
}

RZValue RZDatabaseManager::select(const std::string& table, const std::string& condition,
                                  const std::string& columnList, const RZValue& parameters) {
  return xRows("select", [&] {
    Bindings bindings;
    append(bindings, parameters);
    return xExecute("SELECT " + columnsOf(columnList) + " FROM " + quoted(table) + whereClause(condition), bindings);
  });
}

RZValue RZDatabaseManager::intersect(const std::string& firstTable, const std::string& firstColumn,
                                     const std::string& firstCondition, const std::string& secondTable,
                                     const std::string& secondColumn, const std::string& secondCondition,
                                     const RZValue& parameters) {
  return xRows("intersect", [&] {
    Bindings bindings;
    append(bindings, parameters);
    // The parameters bind the first condition's "?" before the second's. Rows found by both
    // SELECTs come back once.
    return xExecute("SELECT " + quoted(firstColumn) + " FROM " + quoted(firstTable) + whereClause(firstCondition) +
                        " INTERSECT SELECT " + quoted(secondColumn) + " FROM " + quoted(secondTable) +
                        whereClause(secondCondition),
                    bindings);
  });
}

std::vector<std::string> RZDatabaseManager::getTableNames() {
  std::vector<std::string> names;
  xAnswer("getTableNames", [&] {
    const RZValue rows =
        xExecute("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                 "ORDER BY name",
                 {});
    for (int i = 0; i < rows.getSize(); ++i)
      names.push_back(static_cast<const TRZValueString&>(rows[i][0]));
  });
  return names;
}

RZDatabaseManager::Health RZDatabaseManager::checkHealth(std::string* detail) {
  std::string found;
  Health health = Health::Sound;
  try {
    // quick_check answers a single row "ok" for a sound file, otherwise rows that describe the
    // problems; the first row becomes the detail.
    const RZValue rows = xExecute("PRAGMA quick_check", {});
    found = rows.getSize() > 0 && rows[0][0].isString() ? static_cast<const TRZValueString&>(rows[0][0]) : "";
    health = found == "ok" ? Health::Sound : Health::Corrupt;
  } catch (const Failure& failure) {
    found = failure.text;
    // A thrown corruption code also means Corrupt. Busy, I/O and other failures mean Unavailable,
    // which LongTermMemory treats as no damage.
    health = isCorruption(failure.code) ? Health::Corrupt : Health::Unavailable;
  }
  if (detail)
    *detail = found;
  return health;
}
