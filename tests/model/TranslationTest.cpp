/*
 * Tests a per-language table from a key to its translated text. Looking up an unknown key stores
 * an empty entry for it. The reverse lookup searches the texts for a key. An archive round trip
 * keeps every entry, the empty ones included.
 */
#include "model/Translation.h"
#include "support/ArchiveRoundTrip.h"

#include <gtest/gtest.h>

namespace {

using RZ::Dialog::Translation;

TEST(Translation, UnknownPairAnswersEmptyAndLeavesAnEmptyEntry) {
  Translation translation;
  EXPECT_EQ(translation.translate("enu", "hello"), "");
  // The failed lookup added "hello" with an empty text, so the table now holds one entry and the
  // reverse lookup of "" finds it.
  EXPECT_EQ(translation.languageTable("enu").size(), 1);
  EXPECT_EQ(translation.translateBack("enu", ""), "hello");
}

TEST(Translation, ReverseLookUpTakesTheSmallestKey) {
  Translation translation;
  translation.setTranslation("frf", "b", "salut");
  translation.setTranslation("frf", "a", "salut");
  translation.setTranslation("frf", "c", "bonjour");
  // Two keys give "salut", and the reverse lookup answers the smallest one, "a", not "b", which
  // was set first. The match is case-sensitive, so "Salut" finds nothing.
  EXPECT_EQ(translation.translateBack("frf", "salut"), "a");
  EXPECT_EQ(translation.translateBack("frf", "Salut"), "");
}

TEST(Translation, UnusedLanguageAddsAnEmptyTable) {
  Translation translation;
  EXPECT_EQ(translation.translateBack("jpj", "x"), "");
  EXPECT_TRUE(translation.languageTable("jpj").isEmpty());
}

TEST(Translation, SecondTextReplacesTheFirstAndEmptyEntriesAreSaved) {
  Translation translation;
  translation.setTranslation("enu", "k", "one");
  translation.setTranslation("enu", "k", "two");
  EXPECT_EQ(translation.translate("enu", "k"), "two");
  // This lookup only serves to leave an empty "frf" entry, which the round trip must keep.
  translation.translate("frf", "missing");
  Translation loaded;
  rztest::roundTrip(translation, loaded);
  EXPECT_EQ(loaded.translate("enu", "k"), "two");
  EXPECT_EQ(loaded.languageTable("frf").keys(), (QList<QString>{"missing"}));
}

}  // namespace
