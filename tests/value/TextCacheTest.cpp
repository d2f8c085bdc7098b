// The reader's texts read last: a short text read again shares the copy made before, a text that
// lost its slot or a long one is made anew, and every answer is the text of the bytes up to the
// first NUL.
#include "value/TextCache.h"

#include <gtest/gtest.h>

#include <string>

using RZ::Dialog::TextCache;

namespace {

TEST(TextCache, AShortTextReadAgainSharesOneCopy) {
  TextCache cache;
  const QString first = cache.text("enu");
  const QString again = cache.text(std::string("enu"));
  EXPECT_EQ(again, "enu");
  EXPECT_EQ(again.constData(), first.constData());
}

TEST(TextCache, EveryTextIsTheTextOfItsBytes) {
  TextCache cache;
  const std::string longText(200, 'x');
  const struct {
    std::string bytes;
    QString text;
  } cases[] = {
      {"", ""},
      {"bench", "bench"},
      {std::string("ab\0cd", 5), "ab"},
      {"\xc3\xa9t\xc3\xa9", QString::fromUtf8("\xc3\xa9t\xc3\xa9")},
      {longText, QString(200, 'x')},
      {"bench", "bench"},
  };
  for (const auto& c : cases) EXPECT_EQ(cache.text(c.bytes), c.text) << c.bytes;
}

TEST(TextCache, ThousandsOfTextsEachComeBackRight) {
  // More texts than slots: each answer is still its own text, whatever slot it took or lost.
  TextCache cache;
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < 20000; ++i) ASSERT_EQ(cache.text(std::to_string(i)), QString::number(i));
}

}  // namespace
