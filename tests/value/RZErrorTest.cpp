/*
 * Checks the text that RZError composes from a module, method, description, optional file and
 * line, and that default construction, copying and throwing as std::runtime_error keep that text.
 */
#include "value/RZError.h"

#include <gtest/gtest.h>

namespace {

TEST(RZError, ComposedTextTable) {
  const struct {
    const char* module;
    const char* method;
    const char* description;
    const char* file;
    unsigned line;
    const char* expected;
  } cases[] = {
      {"M", "m", "d", nullptr, 12, "\tM::m\n\td"},
      {"", "", "d", nullptr, 0, "\n\td"},
      {"M", "", "d", nullptr, 0, "\tM\n\td"},
      {"", "m", "d", nullptr, 0, "::m\n\td"},
      {"RZValue", "getIntPtr", "cannot return int pointer if RZValue's type is not Int", "F.cpp", 12,
       "\tRZValue::getIntPtr\n\tcannot return int pointer if RZValue's type is not Int\n(From : F.cpp:12)\n"},
      {"M", "m", "d\n", "F", 0, "\tM::m\n\td\n(From : F)\n"},
      {"M", "m", "", "F", 3, "\tM::m\n\t\n(From : F:3)\n"},
      {"Parser", "RZDialog", "Error x line 1 character 2 syntax error", nullptr, 0,
       "\tParser::RZDialog\n\tError x line 1 character 2 syntax error"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(RZError(c.module, c.method, c.description, c.file, c.line).what(), c.expected) << c.expected;
}

TEST(RZError, DefaultAndCopy) {
  // A default-constructed error reads just "RZError".
  EXPECT_STREQ(RZError().what(), "RZError");
  const RZError original("M", "m", "d");
  const RZError copy(original);
  EXPECT_STREQ(copy.what(), original.what());
  try {
    throw original;
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "\tM::m\n\td");
  }
}

}  // namespace
