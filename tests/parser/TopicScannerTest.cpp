// The topic scanner on its own: which tokens, texts and locations a script text gives, and
// which byte it notes among those it cannot place.
#include "TopicGrammar.hpp"
#include "parser/TopicScanner.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <string>
#include <vector>

namespace {

using RZ::Dialog::TopicScanner;

struct Token {
  int kind;
  std::string text;  // the current text after the token, for the text-carrying kinds only
  bool operator==(const Token& other) const { return kind == other.kind && text == other.text; }
};

std::ostream& operator<<(std::ostream& out, const Token& token) {
  return out << "{" << token.kind << ", \"" << token.text << "\"}";
}

bool carriesText(int kind) {
  return kind == WORD || kind == NOT_WORD || kind == SCRIPT_BLOCK || kind == MACRO_BLOCK ||
         kind == HTML_BLOCK || kind == INFERENCE_BLOCK || kind == SPARQL_BLOCK || kind == NESTED_USER;
}

// Scans `script` (no normalisation) to its end with `scanner`.
std::vector<Token> scan(TopicScanner& scanner, const std::string& script) {
  QByteArray bytes(script.data(), static_cast<int>(script.size()));
  bytes.append('\0').append('\0');
  scanner.resetCounters();
  EXPECT_TRUE(scanner.setBuffer(bytes.data(), static_cast<std::size_t>(bytes.size())));
  std::vector<Token> tokens;
  RZ::Dialog::TopicText value = {nullptr, 0};
  for (int kind = scanner.next(value); kind != 0; kind = scanner.next(value))
    tokens.push_back({kind, carriesText(kind) ? value.toString().toStdString() : std::string()});
  scanner.releaseBuffer();
  return tokens;
}

std::vector<Token> scan(const std::string& script) {
  TopicScanner scanner;
  return scan(scanner, script);
}

struct ScanCase {
  const char* script;
  std::vector<Token> tokens;
};

const ScanCase scanCases[] = {
    {"u:(hello)", {{KW_U, ""}, {'(', ""}, {WORD, "hello"}, {')', ""}}},
    {"^startle", {{C_START, ""}, {WORD, "le"}}},
    {"^gotoRandom", {{C_GOTO_RANDOM, ""}}},
    {"^stops", {{C_STOP, ""}, {WORD, "s"}}},
    {"^foo", {{'^', ""}, {WORD, "foo"}}},
    {"topics:", {{WORD, "topics"}, {':', ""}}},
    {"*01", {{OPTIONAL_STAR, ""}, {WORD, "1"}}},
    {"$a==1", {{'$', ""}, {WORD, "a"}, {EQUAL, ""}, {WORD, "1"}}},
    {"$$a<>b", {{DOUBLE_DOLLAR, ""}, {WORD, "a"}, {DIFFERENT, ""}, {WORD, "b"}}},
    {"c9: e1 u3:", {{WORD, "c9"}, {':', ""}, {WORD, "e1"}, {NESTED_USER, "u3:"}}},
    {"c8: t7: e7:", {{NESTED_CASE, ""}, {NESTED_TIMEOUT, ""}, {NESTED_ERROR, ""}}},
    {"_ _a", {{'_', ""}, {WORD, "_a"}}},
    {"l'homme", {{WORD, "l'homme"}}},
    {"\xC3\xA9t\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC", {{WORD, "\xC3\xA9t\xC3\xA9"}, {WORD, "\xE6\x97\xA5\xE6\x9C\xAC"}}},
    // Four-byte characters are word bytes.
    {"a\xF0\x9F\x98\x80" "b \xF0\xA0\x80\x8B", {{WORD, "a\xF0\x9F\x98\x80" "b"}, {WORD, "\xF0\xA0\x80\x8B"}}},
    {"!x ! y", {{NOT_WORD, "x"}, {'!', ""}, {WORD, "y"}}},
    {"\\\" \" \\", {{ESCAPED_QUOTE, ""}, {QUOTE, ""}, {'\\', ""}}},
    {"%script a %script", {{SCRIPT_BLOCK, "script a %script"}}},
    {"%sparql x %sparql", {{SPARQL_BLOCK, "sparql x %sparql"}}},
    // A block keyword alone carries an empty text, never the word before it.
    {"word %script a", {{WORD, "word"}, {SCRIPT_BLOCK, ""}, {WORD, "a"}}},
    {"%script a % b %script", {{SCRIPT_BLOCK, ""}, {WORD, "a"}, {'%', ""}, {WORD, "b"}, {SCRIPT_BLOCK, ""}}},
    {"x %macro", {{WORD, "x"}, {MACRO_BLOCK, ""}}},
    {"a#b c\nd", {{WORD, "a"}, {WORD, "d"}}},
    {"a&+|`b", {{WORD, "a"}, {WORD, "b"}}},
    {"predicate<p>: [x]", {{KW_PREDICATE, ""}, {WORD, "p"}, {KW_PREDICATE_END, ""}, {'[', ""}, {WORD, "x"}, {']', ""}}},
};

class Scan : public ::testing::TestWithParam<ScanCase> {};

TEST_P(Scan, GivesItsTokens) {
  EXPECT_EQ(scan(GetParam().script), GetParam().tokens);
}

INSTANTIATE_TEST_SUITE_P(TopicScanner, Scan, ::testing::ValuesIn(scanCases));

struct Place {
  int line;         // the token's line (for a token spanning lines, its last)
  int firstColumn;  // its first byte's offset in the whole text
  int lastColumn;   // its last byte's offset; one before firstColumn for the empty end of input
  bool operator==(const Place& other) const {
    return line == other.line && firstColumn == other.firstColumn && lastColumn == other.lastColumn;
  }
};

std::ostream& operator<<(std::ostream& out, const Place& place) {
  return out << "{" << place.line << ", " << place.firstColumn << ", " << place.lastColumn << "}";
}

// The location after each token of `script`, the end of input last.
std::vector<Place> placesOf(const std::string& script) {
  QByteArray bytes(script.data(), static_cast<int>(script.size()));
  bytes.append('\0').append('\0');
  TopicScanner scanner;
  EXPECT_TRUE(scanner.setBuffer(bytes.data(), static_cast<std::size_t>(bytes.size())));
  std::vector<Place> places;
  RZ::Dialog::TopicText value = {nullptr, 0};
  int kind = 1;
  while (kind != 0) {
    kind = scanner.next(value);
    const RZ::Dialog::TopicLocation& at = scanner.location();
    EXPECT_EQ(at.firstLine, at.lastLine);
    places.push_back({at.firstLine, at.firstColumn, at.lastColumn});
  }
  EXPECT_TRUE(scanner.lastLexeme().toString().isEmpty());
  return places;
}

struct LocationCase {
  const char* script;
  std::vector<Place> places;  // of each token, then of the end of input
};

// The end of input stands right after the last token, on that token's line, whatever line breaks,
// blanks and comments follow it: an error there names a line of the script.
const LocationCase locationCases[] = {
    {"a b\nc", {{1, 1, 1}, {1, 3, 3}, {2, 5, 5}, {2, 6, 5}}},
    // A block carries the line it ends on.
    {"u:(a)\n%script\nx\n%script", {{1, 1, 2}, {1, 3, 3}, {1, 4, 4}, {1, 5, 5}, {4, 7, 23}, {4, 24, 23}}},
    {"a\n", {{1, 1, 1}, {1, 2, 1}}},
    {"a\n\n\n", {{1, 1, 1}, {1, 2, 1}}},
    {"ab # note\n# more\n  \n", {{1, 1, 2}, {1, 3, 2}}},
    {"a\n&\n", {{1, 1, 1}, {1, 2, 1}}},
    // No token at all: the end of input is the script's first place.
    {"", {{1, 1, 0}}},
    {"\n# note\n", {{1, 1, 0}}},
};

class Locations : public ::testing::TestWithParam<LocationCase> {};

TEST_P(Locations, FollowTheTokensAndEndAfterTheLast) {
  EXPECT_EQ(placesOf(GetParam().script), GetParam().places);
}

INSTANTIATE_TEST_SUITE_P(TopicScanner, Locations, ::testing::ValuesIn(locationCases));

TEST(TopicScanner, UnplacedBytesAreSkippedAndTheFirstIsNoted) {
  TopicScanner scanner;
  ::testing::internal::CaptureStdout();
  const std::vector<Token> tokens = scan(scanner, "a\r\nb\x01 \xC0\xFF\x80");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(tokens, (std::vector<Token>{{WORD, "a"}, {WORD, "b"}}));
  EXPECT_EQ(scanner.firstStrayByte().byte, 0x01);
  EXPECT_EQ(scanner.firstStrayByte().line, 2);
}

TEST(TopicScanner, CarriageReturnsAreNoStrayBytes) {
  TopicScanner scanner;
  scan(scanner, "a\x01\n");
  scan(scanner, "a\r\nb\r\n");
  EXPECT_EQ(scanner.firstStrayByte().byte, -1);
}

TEST(TopicScanner, RefusesABufferWithoutTwoClosingNulBytes) {
  char bytes[] = {'a', '\0', 'b'};
  TopicScanner scanner;
  EXPECT_FALSE(scanner.setBuffer(bytes, sizeof bytes));
  EXPECT_FALSE(scanner.setBuffer(bytes, 1));
}

}  // namespace
