// The parse-error collector: pending errors, commits, and the resolution of byte offsets into
// columns within a line.
#include "parser/ParserErrorCollector.h"

#include <gtest/gtest.h>

namespace {

using RZ::Dialog::Error;
using RZ::Dialog::ParserErrorCollector;

// Committing with nothing pending adds no error. A fresh collector reports NothingPending as its
// column and an empty error text.
TEST(ParserErrorCollector, NewCollectorHasNothingCommitted) {
  ParserErrorCollector collector;
  collector.commitError();
  EXPECT_TRUE(collector.getErrors().isEmpty());
  EXPECT_EQ(collector.getColumn(), ParserErrorCollector::NothingPending);
  EXPECT_EQ(collector.errorText(), "");
}

// One row of the column table: a script text, the 1-based byte offset of the error token in the
// whole text, the token's 1-based line, and the column expected within that line.
struct ColumnCase {
  const char* text;
  int offset;
  int line;
  int column;
};

const ColumnCase columnCases[] = {
    {"ab\nab X", 7, 2, 4},
    {"abcdefg", 5, 1, 5},
    {"a\nb\nc X", 7, 3, 3},
    // Columns count bytes: the line begins after the two-byte letters of the line before.
    {"\xC3\xA9t\xC3\xA9\n\xC3\xA0 X", 10, 2, 4},
    {"\xE6\x97\xA5\n\xE6\x97\xA5 X", 9, 2, 5},
};

class ColumnInLine : public ::testing::TestWithParam<ColumnCase> {};

// The text is converted from UTF-8, but columnInLine still counts bytes. In the fourth row, "à X"
// gives column 4 for X, where counting characters would give 3.
TEST_P(ColumnInLine, CountsBytesFromTheLineStart) {
  const ColumnCase& row = GetParam();
  EXPECT_EQ(ParserErrorCollector::columnInLine(QString::fromUtf8(row.text), row.offset, row.line), row.column);
}

INSTANTIATE_TEST_SUITE_P(ParserErrorCollector, ColumnInLine, ::testing::ValuesIn(columnCases));

TEST(ParserErrorCollector, ResolvesTheCommittedErrorIntoItsLine) {
  ParserErrorCollector collector;
  collector.setError("Error X line 2 character 7 syntax error", "X", 7, 2);
  collector.commitError();
  collector.resolveErrors("ab\nab X\n");
  ASSERT_EQ(collector.errorCount(), 1);
  const Error error = collector.getErrors()[0];
  EXPECT_EQ(error.getMessage(), " unexpected \"X\" at line 2 (character 4) ");
  EXPECT_EQ(error.getInitialMessage(), error.getMessage());
  EXPECT_EQ(error.getToken(), "X");
  EXPECT_EQ(error.getColumn(), 4);
  EXPECT_EQ(error.getLine(), 2);
}

// An error added directly with column -1 is left as it is by resolveErrors.
TEST(ParserErrorCollector, ErrorWithoutPositionIsNotResolved) {
  ParserErrorCollector collector;
  collector.addError(Error("out of memory", "", -1, -1));
  collector.resolveErrors("ab\n");
  EXPECT_EQ(collector.getErrors()[0].getMessage(), "out of memory");
}

// A pending error without a column becomes the current message, but errorText keeps giving the
// last positioned one. reset keeps that message, and only clear empties it.
TEST(ParserErrorCollector, UnpositionedErrorKeepsTheLastPositionedMessage) {
  ParserErrorCollector collector;
  collector.setError("positioned", "a", 3, 1);
  collector.setError("loose", "b", -1, 4);
  EXPECT_EQ(collector.getLastPositionedMessage(), "positioned");
  EXPECT_EQ(collector.getMessage(), "loose");
  EXPECT_EQ(collector.errorText(), "positioned");
  collector.reset();
  EXPECT_EQ(collector.getLastPositionedMessage(), "positioned");
  collector.clear();
  EXPECT_EQ(collector.getLastPositionedMessage(), "");
}

// The second commit repeats the pending message without its token. errorText ends each committed
// message with a line break.
TEST(ParserErrorCollector, SecondCommitRepeatsTheErrorWithAnEmptyToken) {
  ParserErrorCollector collector;
  collector.setError("first", "tok", 5, 1);
  collector.commitError();
  collector.commitError();
  ASSERT_EQ(collector.errorCount(), 2);
  EXPECT_EQ(collector.getErrors()[0].getToken(), "tok");
  EXPECT_EQ(collector.getErrors()[1].getToken(), "");
  EXPECT_EQ(collector.errorText(), "first\nfirst\n");
}

// Layout: a leading space, the quoted token, the line, the column in parentheses, then the tail
// text.
TEST(ParserErrorCollector, FormatsTheResolvedMessage) {
  EXPECT_EQ(ParserErrorCollector::formatError("more", "foo", 2, 30),
            " unexpected \"foo\" at line 2 (character 30) more");
}

}  // namespace
