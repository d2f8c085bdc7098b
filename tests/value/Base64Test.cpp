// Base64 of Object and Binary payloads: the RFC vectors, line breaks, skipped characters, and
// the answer that tells a malformed text.
#include "value/RZValue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// The encoder is handed a string already holding "prefix:", and those seven characters are cut off
// afterwards, so an encoder that overwrote its output instead of appending would fail these
// checks.
std::string encode(const std::string& bytes) {
  RZValue value;
  value.setBinary(bytes.data(), static_cast<int>(bytes.size()));
  std::string text = "prefix:";
  value.binaryToBase64(text);
  return text.substr(7);
}

TEST(Base64, Encoding) {
  EXPECT_EQ(encode(""), "");
  EXPECT_EQ(encode("ABC"), "QUJD");
  EXPECT_EQ(encode("AB"), "QUI=");
  EXPECT_EQ(encode("A"), "QQ==");
  EXPECT_EQ(encode("\xff\xfe\xfd"), "//79");
  // Lines break after 72 characters, which is 54 input bytes. So 54 zero bytes give one full line
  // and its newline, 57 add one group of four, 55 leave one byte padded to "AA==", and 108 give
  // two full lines.
  EXPECT_EQ(encode(std::string(54, '\0')), std::string(72, 'A') + "\n");
  EXPECT_EQ(encode(std::string(57, '\0')), std::string(72, 'A') + "\nAAAA");
  EXPECT_EQ(encode(std::string(55, '\0')), std::string(72, 'A') + "\nAA==");
  EXPECT_EQ(encode(std::string(108, '\0')), std::string(72, 'A') + "\n" + std::string(72, 'A') + "\n");
}

TEST(Base64, DecodingTable) {
  // Blanks, line breaks and characters outside the alphabet such as '*' are skipped. A dangling
  // partial group, padding at the wrong place, or data after padding makes the text malformed:
  // "QUJDQQ" answers false yet keeps "ABC".
  const struct {
    const char* text;
    const char* bytes;
    bool wellFormed;
  } rows[] = {
      {"QUJD", "ABC", true},
      {"QU JD", "ABC", true},
      {"QUJD\n", "ABC", true},
      {"Q*U\tJ\r\nD", "ABC", true},
      {"QUI=", "AB", true},
      {"QQ==", "A", true},
      {"QQ== \n", "A", true},
      {"", "", true},
      {"QQ", "", false},
      {"QUJDQQ", "ABC", false},
      {"QQ==QUJD", "A", false},
      {"=QUJD", "", false},
      {"Q=JD", "", false},
      {"QQ=", "A", false},
      {"QQ=Q", "A", false},
      {"QUI=QUJD", "AB", false},
      {"QUJD=", "ABC", false},
  };
  for (const auto& row : rows) {
    // The value starts as an integer, so each row also checks that the value becomes binary even
    // when decoding answers false.
    RZValue value(5);
    EXPECT_EQ(value.setBinaryFromBase64(row.text), row.wellFormed) << row.text;
    EXPECT_TRUE(value.isBinary());
    EXPECT_EQ(value.copyBinary(), RZValue::ByteVector(row.bytes, row.bytes + std::strlen(row.bytes))) << row.text;
  }
}

TEST(Base64, ObjectAndRoundTrip) {
  RZValue object;
  EXPECT_TRUE(object.setObjectFromBase64("aGk="));
  EXPECT_TRUE(object.isObject());
  EXPECT_EQ(object.toString(1), "hi");

  std::string bytes;
  // Three hundred bytes of i*7, wrapped to a char, give 400 characters, more than five lines, so
  // the decoder must skip the newlines the encoder put in.
  for (int i = 0; i < 300; ++i)
    bytes += static_cast<char>(i * 7);
  RZValue back;
  EXPECT_TRUE(back.setBinaryFromBase64(encode(bytes).c_str()));
  EXPECT_EQ(back.copyBinary(), RZValue::ByteVector(bytes.begin(), bytes.end()));
}

TEST(Base64, ChrList) {
  RZValue value;
  value.setBinary("hi", 2);
  // Each byte becomes chr(n) with its unsigned value, and the terms are joined by '+'.
  EXPECT_EQ(value.binaryToChrList(), "chr(104)+chr(105)");
  value.setBinary(std::string(150, 'a').data(), 150);
  const std::string list = value.binaryToChrList();
  // Here 150 bytes give 99 '+' signs rather than 149, so long payloads do not come out as one flat
  // chain; the test checks only that count.
  EXPECT_EQ(std::count(list.begin(), list.end(), '+'), 99);
  // An empty payload, given as a null pointer with length 0, gives an empty list.
  value.setBinary(nullptr, 0);
  EXPECT_EQ(value.binaryToChrList(), "");
}

}  // namespace
