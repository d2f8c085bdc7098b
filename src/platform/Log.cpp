// Category registry, level threshold and sink of the platform logging.
#include "platform/Log.h"

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>

namespace ku {
namespace log {
namespace {

// Categories are owned here and never erased, so every handle stays valid for the whole process.
// An empty sink means records go to standard error.
struct Registry {
  std::mutex mutex;
  std::map<std::string, std::unique_ptr<Category>> categories;
  Sink sink;
};

Registry& registry() {
  static Registry instance;
  return instance;
}

// Matching is exact and case-sensitive, so "info", "3", "ERROR" and any other text all give Info.
Level levelFromEnvironment() {
  const char* text = std::getenv("KU_LOG_LEVEL");
  if (!text)
    return Level::Info;
  const std::string value(text);
  if (value == "error" || value == "1") return Level::Error;
  if (value == "warning" || value == "2") return Level::Warning;
  if (value == "verbose" || value == "debug" || value == "4") return Level::Verbose;
  return Level::Info;
}

// The environment is read once, on first use. After that only setLevel changes the value, and it
// is shared by every category.
std::atomic<int>& threshold() {
  static std::atomic<int> value(static_cast<int>(levelFromEnvironment()));
  return value;
}

void writeToStandardError(const Record& record) {
  std::cerr << "[" << levelName(record.level) << "] " << record.category << ": "
            << record.function << ": " << record.text << std::endl;
}

}  // namespace

CategoryHandle addCategory(const std::string& name) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  // operator[] inserts an empty slot for a new name, so a second call with the same name finds the
  // existing slot and answers the same handle.
  std::unique_ptr<Category>& slot = r.categories[name];
  if (!slot)
    slot.reset(new Category{name});
  return slot.get();
}

// The category is ignored. With the threshold at Info (3), Warning (2) is enabled and Verbose (4)
// is not.
bool isEnabled(CategoryHandle, Level level) {
  return static_cast<int>(level) <= threshold().load();
}

Level setLevel(Level level) {
  return static_cast<Level>(threshold().exchange(static_cast<int>(level)));
}

void write(Level level, CategoryHandle category, const std::string& function, const std::string& text) {
  Record record{level, category->name, function, text, std::string(), 0};
  // The sink is copied under the lock and called outside it, so a sink may itself log or call
  // setSink without deadlocking. A sink replaced in the meantime still receives this record.
  Sink sink;
  {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    sink = r.sink;
  }
  if (sink)
    sink(record);
  else
    writeToStandardError(record);
}

Sink setSink(Sink sink) {
  Registry& r = registry();
  std::lock_guard<std::mutex> lock(r.mutex);
  Sink previous = r.sink;
  r.sink = std::move(sink);
  return previous;
}

const char* levelName(Level level) {
  switch (level) {
    case Level::Error: return "error";
    case Level::Warning: return "warning";
    case Level::Info: return "info";
    case Level::Verbose: return "verbose";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

std::string qualifiedName(const char* prettyFunction) {
  const std::string text(prettyFunction);
  // The name ends at the '(' of the parameter list: the first one outside template brackets.
  int depth = 0;
  std::size_t end = text.size();
  // For "std::vector<int> ns::X::f(int)", the '(' after f ends the name. Scanning back, the blank
  // before "ns" is the last one at depth 0, giving "ns::X::f". Text with no such blank, as in
  // "ns::X::X()", keeps everything from the start.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '<') ++depth;
    else if (c == '>') --depth;
    else if (c == '(' && depth == 0) { end = i; break; }
  }
  // It starts after the last blank outside template brackets (the return type ends there).
  depth = 0;
  std::size_t begin = 0;
  for (std::size_t i = end; i-- > 0;) {
    const char c = text[i];
    if (c == '>') ++depth;
    else if (c == '<') --depth;
    else if (c == ' ' && depth == 0) { begin = i + 1; break; }
  }
  return text.substr(begin, end - begin);
}

LogStream::LogStream(Level recordLevel, CategoryHandle recordCategory, std::string recordFunction)
    : level(recordLevel), category(recordCategory), function(std::move(recordFunction)) {}

// The macros build a temporary, so the record is written at the end of the logging statement, with
// all streamed text.
LogStream::~LogStream() { write(level, category, function, text.str()); }

LogStream& LogStream::operator<<(const QString& value) {
  text << value.toStdString();
  return *this;
}

LogStream& LogStream::operator<<(const QStringList& value) {
  // A list prints as its items joined by ", ", for example "a, b".
  text << value.join(", ").toStdString();
  return *this;
}

}  // namespace log
}  // namespace ku
