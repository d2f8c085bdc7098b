// Text forms of RZValue at the four levels, the reader of the level-1 notation with its worked
// examples and errors, and the round trip of values through their text.
#include "value/RZValue.h"

#include "ThrownText.h"
#include "value/RZValueParser.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <climits>
#include <cstdio>

namespace {

// Prints the pointer as uppercase hex padded with zeros to two digits per byte, the width the
// level-2 header is expected to use.
std::string address(const void* pointer) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%0*" PRIXPTR, static_cast<int>(2 * sizeof(void*)),
                reinterpret_cast<std::uintptr_t>(pointer));
  return buffer;
}

// Formats a plain number the same way, for the Value field of a header.
std::string word(std::uintptr_t value) { return address(reinterpret_cast<const void*>(value)); }

// INT_MAX as the length lets the scan run to the NUL that ends the text.
RZValue read(const char* text) {
  RZValue value;
  value.unSerializeFromText(text, INT_MAX);
  return value;
}

TEST(RZValueText, LevelOneForms) {
  RZValue array;
  array.arrayPush(RZValue(1));
  array.arrayPush(RZValue("a"));
  array.arrayPush(RZValue(true));
  // Binary bytes are expected to print as a backslash and their decimal value, 0xff as \255;
  // integral Floats print without a fraction, quotes inside a String stay unescaped, and an Object
  // prints its text.
  RZValue binary;
  binary.setBinary("\x01\x02\xff", 3);
  RZValue object;
  object.setObject("hi", 2);
  const struct {
    RZValue value;
    const char* text;
  } rows[] = {
      {array, "[1, \"a\", true]"}, {RZValue(), ""},          {RZValue(false), "false"},
      {RZValue(-1), "-1"},         {RZValue(2.5f), "2.5"},   {RZValue(1.0f), "1"},
      {RZValue(-19.0f), "-19"},    {RZValue("a\"b"), "\"a\"b\""}, {binary, "\\1\\2\\255"},
      {object, "hi"},
  };
  // All level-1 forms agree: toString(1), serializeToText and the stream operator; levels 0 and -1
  // give empty text.
  for (const auto& row : rows) {
    EXPECT_EQ(row.value.toString(1), row.text);
    EXPECT_EQ(row.value.serializeToText(), row.text);
    std::ostringstream stream;
    stream << row.value;
    EXPECT_EQ(stream.str(), row.text);
    EXPECT_EQ(row.value.toString(0), "");
    EXPECT_EQ(row.value.toString(-1), "");
  }
}

TEST(RZValueText, LevelTwoAndThreeForms) {
  const RZValue number(42);
  // Level 2 starts with the value's own address, its type and its payload word; for an Int the
  // word is the number itself, 42, then printed as 8 hex digits and in decimal.
  const std::string header = "RzValue at 0x" + address(&number) + ", Type: Int, Value: 0x" + word(42) + ", ";
  EXPECT_EQ(number.toString(2), header + "Int: 0x0000002A (42)");
  // Level 3 wraps the level-2 text in RzValue tags with line breaks.
  EXPECT_EQ(number.toString(3), "\n<RzValue>" + header + "Int: 0x0000002A (42)\n\n</RzValue>\n");
  // -1 prints its 32 bits, 0xFFFFFFFF.
  EXPECT_EQ(RZValue(-1).toString(2).substr(RZValue(-1).toString(2).find("Int:")), "Int: 0xFFFFFFFF (-1)");

  const RZValue invalid;
  // An Invalid value has payload word 0 and nothing after its header.
  const std::string invalidHeader = "RzValue at 0x" + address(&invalid) + ", Type: Invalid, Value: 0x" + word(0) + ", ";
  EXPECT_EQ(invalid.toString(3), "\n<RzValue>" + invalidHeader + "\n</RzValue>\n");

  const RZValue text("ab");
  const std::string textHeader =
      "RzValue at 0x" + address(&text) + ", Type: String, Value: 0x" + word(text.rawPayload()) + ", ";
  EXPECT_EQ(text.toString(2), textHeader + "String of size 2: \"ab\"");
  EXPECT_EQ(text.toString(3), "\n<RzValue>" + textHeader + "String of size 2: \"ab\"\n\n</RzValue>\n");

  const RZValue real(2.5f);
  EXPECT_EQ(real.toString(2).substr(real.toString(2).rfind("Float")), "Float: 2.5");
  const RZValue truth(true);
  // The Bool form has no blank after its colon.
  EXPECT_EQ(truth.toString(2).substr(truth.toString(2).rfind("Bool")), "Bool:true");

  RZValue binary;
  binary.setBinary("\x05\x06", 2);
  const std::string binaryHeader =
      "RzValue at 0x" + address(&binary) + ", Type: Binary, Value: 0x" + word(binary.rawPayload()) + ", ";
  EXPECT_EQ(binary.toString(2), binaryHeader + "\\5\\6");
  // At level 3 a Binary gets its own Binary tags with the byte count before the bytes.
  EXPECT_EQ(binary.toString(3),
            "\n<RzValue>" + binaryHeader + "\n<Binary>Binary: 2 bytes(s):\n\\5\\6</Binary>\n\n</RzValue>\n");

  RZValue list;
  list.arrayPush(RZValue(7));
  list.arrayPush(RZValue(true));
  const RZValue& first = list[0];
  const RZValue& second = list[1];
  const std::string listHeader =
      "RzValue at 0x" + address(&list) + ", Type: Array, Value: 0x" + word(list.rawPayload()) + ", ";
  // A list nests the full level-2 or level-3 form of each element, so every element shows its own
  // address.
  EXPECT_EQ(list.toString(2), listHeader + "[Vector of 2 elem(s):" + first.toString(2) + ", " + second.toString(2) + "]");
  EXPECT_EQ(list.toString(3), "\n<RzValue>" + listHeader + "\n<Vector>Vector of 2 elem(s):\n<elem>\n" +
                                  first.toString(3) + "\n</elem>\n<elem>\n" + second.toString(3) +
                                  "\n</elem>\n</Vector>\n</RzValue>\n");
}

TEST(RZValueText, ReadingTable) {
  const struct {
    const char* text;
    const char* level1;  // the level-1 form of what is read
    int type;
  } rows[] = {
      {"", "", RZValue::Invalid},
      {" ", "", RZValue::Invalid},
      {"none", "", RZValue::Invalid},
      {"  None", "", RZValue::Invalid},
      {"NONE", "", RZValue::Invalid},
      {"'a'", "\"a\"", RZValue::String},
      {"'toto'", "\"toto\"", RZValue::String},
      {"\"b", "\"b\"", RZValue::String},
      {" 15", "15", RZValue::Int},
      {"   25 ", "25", RZValue::Int},
      {"-18", "-18", RZValue::Int},
      {" 0x1FF ", "511", RZValue::Int},
      {"-0x1F", "31", RZValue::Int},
      {"0xFFFFFFFF", "-1", RZValue::Int},
      {"0x123456789", "591751049", RZValue::Int},
      {"abc", "0", RZValue::Int},
      {"-2147483648", "-2147483648", RZValue::Int},
      {"2147483647", "2147483647", RZValue::Int},
      {" 18.1654", "18.1654", RZValue::Float},
      {"-19.0", "-19", RZValue::Float},
      {"true", "true", RZValue::Bool},
      {"TRUE", "true", RZValue::Bool},
      {"False", "false", RZValue::Bool},
      {"['a',\"b\"]", "[\"a\", \"b\"]", RZValue::Array},
      {"[]", "[]", RZValue::Array},
      {"[ ]", "[]", RZValue::Array},
      {"[1,2] 3", "[1, 2, 3]", RZValue::Array},
      {"[[[1]],2]", "[[[1]], 2]", RZValue::Array},
      {"[[1,2] ,3]", "[[1, 2], 3]", RZValue::Array},
      {"[1, , 2]", "[1, , 2]", RZValue::Array},
      {"[, ]", "[, ]", RZValue::Array},
  };
  // Per the table: none in any case and blank text read as Invalid; a quote starts a String even
  // when unclosed; hex keeps the low 32 bits, so 0x123456789 gives 0x23456789 = 591751049 and
  // 0xFFFFFFFF gives -1; a minus before 0x is dropped; abc reads as Int 0; an empty slot between
  // commas is an Invalid element; and a value after a closed list joins it, so "[1,2] 3" reads as
  // [1, 2, 3].
  for (const auto& row : rows) {
    const RZValue value = read(row.text);
    EXPECT_EQ(value.getType(), row.type) << row.text;
    EXPECT_EQ(value.toString(1), row.level1) << row.text;
  }
  EXPECT_EQ(read("[]").getSize(), 0);
  EXPECT_EQ(read("[[1,2] ,3]")[0].getSize(), 2);
}

TEST(RZValueText, WorkedExampleReadsAndWritesBack) {
  const char* text = "[36,3,'toto',3.5,[1,2,3 ], , [1,'a'],0, 1432, -123.0, 0x1239aFF]";
  const RZValue value = read(text);
  // Eleven elements: the empty slot between two commas counts as an Invalid element.
  ASSERT_EQ(value.getSize(), 11);
  const int types[] = {RZValue::Int,   RZValue::Int,     RZValue::String, RZValue::Float,
                       RZValue::Array, RZValue::Invalid, RZValue::Array,  RZValue::Int,
                       RZValue::Int,   RZValue::Float,   RZValue::Int};
  for (int i = 0; i < 11; ++i)
    EXPECT_EQ(value[i].getType(), types[i]) << i;
  // 0x1239aFF = 19110655; digits of either case are read.
  EXPECT_EQ(static_cast<int>(value[10]), 19110655);
  const std::string level1 = "[36, 3, \"toto\", 3.5, [1, 2, 3], , [1, \"a\"], 0, 1432, -123, 19110655]";
  EXPECT_EQ(value.toString(1), level1);
  // Reading the level-1 text back gives the same text.
  EXPECT_EQ(read(level1.c_str()).toString(1), level1);
}

TEST(RZValueText, ReadingErrors) {
  const struct {
    const char* text;
    const char* method;
    const char* description;
  } rows[] = {
      {"0X1F", "deduceType", "unknown format in string: '0X1F'"},
      {"1.2.3", "deduceType", "unexpected character: '.' in string: '1.2.3'"},
      {"0x1.5", "deduceType", "unexpected character: '.' in string: '0x1.5'"},
      {"1.5x", "deduceType", "unexpected character: 'x' in string: '1.5x'"},
      {"hello", "deduceType", "unknown format in string: 'hello'"},
      {"12'", "unSerializeFromText", "unknown string begin in string: '12''"},
      {"2147483648", "unSerializeFromText", "number out of range in string: '2147483648'"},
      {"-99999999999999999999", "unSerializeFromText", "number out of range in string: '-99999999999999999999'"},
  };
  // Each value starts as 5, so each row shows that a failed read leaves it Invalid, not unchanged;
  // 2147483648 is one over INT_MAX and refused, while -2147483648 was read in the reading table.
  for (const auto& row : rows) {
    RZValue value(5);
    const ThrownText thrown = thrownBy([&] { value.unSerializeFromText(row.text, INT_MAX); });
    EXPECT_EQ(thrown.method, row.method) << row.text;
    EXPECT_EQ(thrown.description, row.description);
    EXPECT_FALSE(value.isValid());
  }
  RZValue partial;
  // Elements read before the error stay: 1 and an empty slot for the failing token, whose message
  // quotes the text from that token on.
  const ThrownText inner = thrownBy([&] { partial.unSerializeFromText("[1,hello,2]", INT_MAX); });
  EXPECT_EQ(inner.description, "unknown format in string: 'hello,2]'");
  EXPECT_EQ(partial.toString(1), "[1, ]");
}

TEST(RZValueText, NestingIsBounded) {
  // kMaxDepth brackets opened and closed are read; one more level throws, and 100,000 unclosed
  // brackets also end in an RZError.
  const int limit = RZValueParser::kMaxDepth;
  const std::string deepest = std::string(limit, '[') + std::string(limit, ']');
  const RZValue value = read(deepest.c_str());
  EXPECT_TRUE(value.isArray());

  const std::string tooDeep = std::string(limit + 1, '[') + "1" + std::string(limit + 1, ']');
  const ThrownText thrown = thrownBy([&] { read(tooDeep.c_str()); });
  EXPECT_EQ(thrown.method, "unSerializeFromText");
  EXPECT_EQ(thrown.description.rfind("nesting deeper than 256 levels in string: '", 0), 0u);

  const std::string huge(100000, '[');
  EXPECT_TRUE(thrownBy([&] { read(huge.c_str()); }).thrown);
}

TEST(RZValueText, LengthBoundsTheScan) {
  RZValue value;
  // The length bounds the scan: 2 of 12345 reads 12, 3 of 'abc' takes the quote and two letters, 3
  // of [1,2] closes the list after 1, and 0 leaves the value Invalid; deduceType likewise sees
  // only the "1" of "1.5".
  value.unSerializeFromText("12345", 2);
  EXPECT_EQ(value, RZValue(12));
  value.unSerializeFromText("'abc'", 3);
  EXPECT_EQ(value, RZValue("ab"));
  value.unSerializeFromText("[1,2]", 3);
  EXPECT_EQ(value.toString(1), "[1]");
  value.unSerializeFromText("7", 0);
  EXPECT_FALSE(value.isValid());
  EXPECT_EQ(RZValue::deduceType("1.5", 1), RZValue::Int);
  // A null text fails an assertion, raised as an RZError of method "Assert failed".
  EXPECT_EQ(thrownBy([] { RZValue::deduceType(nullptr, 3); }).method, "Assert failed");
}

TEST(RZValueText, HexadecimalDigits) {
  // Per these cases the sign and blanks among the digits are passed over, a letter outside hex
  // ends the digits (x1g2 gives 1), and text without 0x, as 12, gives 0 with a warning on standard
  // output.
  EXPECT_EQ(RZValue::hexaAsciiToInt("0x1F"), 31);
  EXPECT_EQ(RZValue::hexaAsciiToInt("-0x 1 f"), 31);
  EXPECT_EQ(RZValue::hexaAsciiToInt("x1g2"), 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(RZValue::hexaAsciiToInt("12"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "WARNING: hexaAsciiToInt called without 0x, returning 0 (string was: '12')\n");
}

TEST(RZValueText, LevelOneRoundTrip) {
  RZValue nested;
  nested.arrayPush(RZValue(-4));
  nested.arrayPush(RZValue("word"));
  RZValue list;
  list.arrayPush(nested);
  list.arrayPush(RZValue());
  list.arrayPush(RZValue(false));
  list.arrayPush(RZValue(std::vector<int>{}));
  const RZValue values[] = {RZValue(), RZValue(true), RZValue(INT_MIN), RZValue("a b"), RZValue(2.25f),
                            list, RZValue(std::vector<int>{}), nested};
  // Each value comes back equal from its level-1 text, INT_MIN and nested and empty lists
  // included.
  for (const RZValue& value : values)
    EXPECT_EQ(read(value.toString(1).c_str()), value) << value.toString(1);
  EXPECT_NE(read(RZValue(1.0f).toString(1).c_str()), RZValue(1.0f));  // an integral Float comes back as an Int
}

}  // namespace
