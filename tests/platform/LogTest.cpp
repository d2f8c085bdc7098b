/*
 * Checks the logging layer. A disabled level never evaluates the streamed operands. A record
 * carries level, category, the caller's qualified name and the joined text. Categories are
 * registered once per name. qualifiedName cuts return types, parameter lists and template notes
 * out of pretty function signatures.
 */
#include "platform/Log.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// text() stores its argument in built, so the tests can tell whether the log statement's operands
// were evaluated at all.
struct Probe {
  static std::string built;
  static std::string text(const std::string& value) {
    built = value;
    return value;
  }
  void writeInfo(ku::log::CategoryHandle category) { KU_LOG_INFO(category) << text("hello ") << 42; }
};
std::string Probe::built;

// With the level at Warning, an Info statement is skipped before its operands are built, so built
// stays empty and nothing is captured.
TEST(Log, DisabledLevelNeverBuildsItsText) {
  rztest::LogCapture capture;
  ku::log::setLevel(ku::log::Level::Warning);
  Probe::built.clear();
  Probe().writeInfo(ku::log::addCategory("Test.Log"));
  EXPECT_TRUE(Probe::built.empty());
  EXPECT_TRUE(capture.records().empty());
}

// The streamed pieces are joined without separators. The record leaves the file empty and the line
// at 0.
TEST(Log, RecordCarriesLevelCategoryFunctionAndText) {
  rztest::LogCapture capture;
  Probe().writeInfo(ku::log::addCategory("Test.Log"));
  const std::vector<ku::log::Record> records = capture.records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].level, ku::log::Level::Info);
  EXPECT_EQ(records[0].category, "Test.Log");
  EXPECT_EQ(records[0].function, "{anonymous}::Probe::writeInfo");
  EXPECT_EQ(records[0].text, "hello 42");
  EXPECT_EQ(records[0].file, "");
  EXPECT_EQ(records[0].line, 0);
}

// Registering the same name twice gives the same handle, and different names give different
// handles.
TEST(Log, CategoryIsRegisteredOnceByName) {
  EXPECT_EQ(ku::log::addCategory("Dialog.Parser"), ku::log::addCategory("Dialog.Parser"));
  EXPECT_NE(ku::log::addCategory("Dialog.Parser"), ku::log::addCategory("Dialog.Model"));
}

TEST(Log, QualifiedNameTable) {
  const struct {
    const char* pretty;
    const char* expected;
  } cases[] = {
      {"void RZ::Dialog::DialogParserPrivate::parse(const QString&)", "RZ::Dialog::DialogParserPrivate::parse"},
      {"int main(int, char**)", "main"},
      {"QList<int> RZ::Dialog::X::f(QMap<int, int>)", "RZ::Dialog::X::f"},
      {"RZ::Dialog::X::X()", "RZ::Dialog::X::X"},
      {"static void A::b() [with T = int]", "A::b"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ku::log::qualifiedName(c.pretty), c.expected) << c.pretty;
}

}  // namespace
