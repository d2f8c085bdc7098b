// Logging of the platform layer: named categories, four levels, and records that carry the
// qualified name of the operation that wrote them. The one idea: a record's text is only built
// when its category shows the level, so the KU_LOG_* macros test the level before streaming.
// Records go to one process-wide sink (one line on standard error by default); tests install a
// LogCapture (tests/support) to assert on them.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <sstream>
#include <string>

namespace ku {
namespace log {

/// Severity of a record; a category shows every level up to its threshold.
enum class Level { Error = 1, Warning = 2, Info = 3, Verbose = 4 };

/// A registered category. Categories live for the whole process and are never freed.
struct Category {
  std::string name;  // as registered, such as "Dialog.Parser"
};
using CategoryHandle = Category*;

/// One written record. `file` is empty and `line` 0 for every record the system writes.
struct Record {
  Level level;
  std::string category;
  std::string function;  // qualified operation name, such as "RZ::Dialog::DialogParser::parse"
  std::string text;
  std::string file;
  int line = 0;
};

using Sink = std::function<void(const Record&)>;

/// Registers (or finds) the category of that name and answers its handle; never null.
CategoryHandle addCategory(const std::string& name);
inline CategoryHandle addCategory(CategoryHandle category) { return category; }

/// True when records of that level in that category are written. The threshold is the
/// environment variable KU_LOG_LEVEL (error, warning, info, verbose or 1 to 4), default info.
bool isEnabled(CategoryHandle category, Level level);

/// Changes the threshold of every category; answers the previous one.
Level setLevel(Level level);

/// Hands one record to the sink.
void write(Level level, CategoryHandle category, const std::string& function, const std::string& text);

/// Replaces the sink (an empty one restores the standard-error sink); answers the previous sink.
Sink setSink(Sink sink);

/// The printed name of a level ("error", "warning", "info", "verbose").
const char* levelName(Level level);

/// "RZ::Dialog::X::f" from a compiler's pretty function text ("void RZ::Dialog::X::f(int)").
std::string qualifiedName(const char* prettyFunction);

/// Collects the text of one record and writes it when destroyed.
class LogStream {
public:
  LogStream(Level level, CategoryHandle category, std::string function);
  ~LogStream();
  LogStream(const LogStream&) = delete;
  LogStream& operator=(const LogStream&) = delete;

  template <typename T>
  LogStream& operator<<(const T& value) {
    text << value;
    return *this;
  }
  LogStream& operator<<(const QString& value);
  LogStream& operator<<(const QStringList& value);

private:
  Level level;
  CategoryHandle category;
  std::string function;
  std::ostringstream text;
};

}  // namespace log
}  // namespace ku

// KU_LOG(level, category) << ...: the category is a handle or a name; the record names the
// calling function. KU_LOG_AT also takes the function name explicitly.
#define KU_LOG_AT(level, category, function)                                   \
  if (!::ku::log::isEnabled(::ku::log::addCategory(category), level)) {        \
  } else                                                                       \
    ::ku::log::LogStream(level, ::ku::log::addCategory(category), function)

#define KU_LOG(level, category) \
  KU_LOG_AT(level, category, ::ku::log::qualifiedName(__PRETTY_FUNCTION__))

#define KU_LOG_ERROR(category) KU_LOG(::ku::log::Level::Error, category)
#define KU_LOG_WARNING(category) KU_LOG(::ku::log::Level::Warning, category)
#define KU_LOG_INFO(category) KU_LOG(::ku::log::Level::Info, category)
#define KU_LOG_VERBOSE(category) KU_LOG(::ku::log::Level::Verbose, category)
