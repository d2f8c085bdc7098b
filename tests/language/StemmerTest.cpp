// The word normaliser: lemma tables of English and French (encoding, pairing, exact look-up), the
// cut at blanks and apostrophes, unsupported languages, the Japanese analyser on the installed
// ipadic dictionary and on a broken one, the shipped English table, and stem_file.
#include "language/Stemmer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <libstemmer.h>

namespace {

using RZ::Dialog::Stemmer;
using Words = std::vector<std::string>;

// Returns a fresh vector per call because stem appends to the vector it is given; each case then
// sees only the words of its own text.
Words stemmed(const Stemmer& stemmer, const std::string& text) {
  Words words;
  stemmer.stem(text, words);
  return words;
}

/// A data package whose English lemma table maps went -> go and été -> être.
class LemmaTable : public testing::Test {
protected:
  // Must stay declared above dataPaths: members are initialised in declaration order, and
  // dataPaths reads data.path().
  rztest::TempDir data;
  rztest::ScopedEnv dataPaths{"KU_DATA_PATHS", data.path()};
  void SetUp() override {
    // Lines alternate form then lemma, so this file holds three pairs: (went, go), (homme, man)
    // and the accented pair the class comment names.
    data.write("dialog/lemmatizer/enu/lemma", "went\ngo\nhomme\nman\n\xc3\xa9t\xc3\xa9\n\xc3\xaatre\n");
  }
};

struct StemCase {
  const char* text;
  Words words;
};

TEST_F(LemmaTable, EnglishCutsAtBlanksAndApostrophesAndLooksEveryPartUp) {
  const Stemmer stemmer("enu");
  // Every blank and every apostrophe cuts, so "a  b" yields an empty word between its two blanks,
  // and a leading blank or a trailing apostrophe yields an empty word at that end. An empty text
  // still yields one empty word. Look-up is exact and case-sensitive, so "Went" passes unchanged.
  const std::vector<StemCase> cases{
      {"he went", {"he", "go"}},
      {"l'homme", {"l", "man"}},
      {"a  b", {"a", "", "b"}},
      {"", {""}},
      {"Went", {"Went"}},
      {" went'", {"", "go", ""}},
      {"\xc3\xa9t\xc3\xa9", {"\xc3\xaatre"}},
  };
  for (const StemCase& c : cases)
    EXPECT_EQ(stemmed(stemmer, c.text), c.words) << c.text;
}

TEST_F(LemmaTable, StemAppendsAndLemmatizeAnswersTheWordItselfWhenUnknown) {
  const Stemmer stemmer("enu");
  // Starts non-empty to show that stem appends after "kept" rather than replacing it.
  Words words{"kept"};
  stemmer.stem("went", words);
  EXPECT_EQ(words, (Words{"kept", "go"}));
  std::string out;
  stemmer.lemmatize("went", out);
  EXPECT_EQ(out, "go");
  // out still holds "go" here; an unknown word overwrites it with the word itself rather than
  // leaving the previous lemma.
  stemmer.lemmatize("walked", out);
  EXPECT_EQ(out, "walked");
}

TEST_F(LemmaTable, FrenchReadsItsOwnFileAndAnUnpairedFormGetsTheEmptyLemma) {
  // No newline after "seul", and no lemma line follows it, so it pairs with an empty lemma. "went"
  // passes unchanged, showing that frf reads only its own file and not the fixture's enu table.
  data.write("dialog/lemmatizer/frf/lemma", "suis\n\xc3\xaatre\nseul");
  const Stemmer stemmer("frf");
  EXPECT_EQ(stemmed(stemmer, "je suis seul went"), (Words{"je", "\xc3\xaatre", "", "went"}));
}

TEST_F(LemmaTable, AByteOrderMarkSelectsItsEncoding) {
  // The UTF-8 mark is not taken into the first form, so "vas" still finds "aller".
  data.write("dialog/lemmatizer/frf/lemma", std::string("\xef\xbb\xbf") + "vas\naller\n");
  EXPECT_EQ(stemmed(Stemmer("frf"), "vas"), Words{"aller"});
  // "eu\navoir\n" in UTF-16, little end first.
  const char utf16[] = "\xff\xfe" "e\0u\0\n\0a\0v\0o\0i\0r\0\n\0";
  // sizeof minus one drops the NUL the literal adds; passing the length keeps the embedded NULs
  // that string's char* constructor would otherwise stop at.
  data.write("dialog/lemmatizer/frf/lemma", std::string(utf16, sizeof utf16 - 1));
  EXPECT_EQ(stemmed(Stemmer("frf"), "eu"), Words{"avoir"});
}

TEST_F(LemmaTable, WithoutALemmaFileWordsPassUnchanged) {
  rztest::TempDir empty;
  // Shadows the fixture's setting with an empty directory, so the enu table written in SetUp is
  // not found.
  rztest::ScopedEnv none{"KU_DATA_PATHS", empty.path()};
  EXPECT_EQ(stemmed(Stemmer("enu"), "he went"), (Words{"he", "went"}));
}

TEST(UnsupportedLanguage, KeepsTheTextWholeAndSaysSo) {
  rztest::LogCapture log;
  const Stemmer stemmer("deu");
  ASSERT_EQ(log.records().size(), 1u);
  EXPECT_EQ(log.records()[0].text, "Unsupported language");
  EXPECT_EQ(log.records()[0].category, "LibStemmer");
  EXPECT_EQ(log.records()[0].function, "RZ::Dialog::StemmerPrivate::StemmerPrivate");
  // Text comes back as one word. An empty text gives no words at all, unlike a supported language,
  // which gives one empty word.
  EXPECT_EQ(stemmed(stemmer, "zwei Worte"), Words{"zwei Worte"});
  EXPECT_EQ(stemmed(stemmer, ""), Words{});
}

TEST(ShippedLemmaTable, GivesTheBaseFormsOfIrregularEnglishWords) {
  rztest::ScopedEnv shipped{"KU_DATA_PATHS", std::string(RZ_SOURCE_DIR) + "/data"};
  EXPECT_EQ(stemmed(Stemmer("enu"), "he went with the children"), (Words{"he", "go", "with", "the", "child"}));
  // The shipped French table leaves "est" unchanged.
  EXPECT_EQ(stemmed(Stemmer("frf"), "il est"), (Words{"il", "est"}));
}

TEST(JapaneseAnalyser, GivesTheDictionaryBaseFormsAndPrintsNothing) {
  rztest::TempDir empty;
  rztest::ScopedEnv none{"KU_DATA_PATHS", empty.path()};  // falls back to the system's ipadic
  // Capture starts before the analyser is built, so output from its construction is caught as
  // well.
  testing::internal::CaptureStdout();
  const Stemmer stemmer("jpj");
  const Words words = stemmed(stemmer, "\xe9\xa3\x9f\xe3\x81\xb9\xe3\x81\x9f");  // 食べた
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // 食べ (verb, base form 食べる) and た (auxiliary, base form た).
  EXPECT_EQ(words, (Words{"\xe9\xa3\x9f\xe3\x81\xb9\xe3\x82\x8b", "\xe3\x81\x9f"}));
}

TEST(JapaneseAnalyser, ABrokenDictionaryIsAnErrorNotACrash) {
  rztest::TempDir data;
  // An empty dicrc in the data path's ipadic folder gives the analyser a dictionary directory it
  // cannot open.
  data.write("dialog/data/ipadic/dicrc", "");
  rztest::ScopedEnv paths{"KU_DATA_PATHS", data.path()};
  rztest::LogCapture log;
  testing::internal::CaptureStdout();
  const Stemmer stemmer("jpj");
  const Words words = stemmed(stemmer, "\xe9\xa3\x9f\xe3\x81\xb9\xe3\x81\x9f");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(words, Words{"\xe9\xa3\x9f\xe3\x81\xb9\xe3\x81\x9f"});  // no base forms: the text whole
  ASSERT_EQ(log.texts(ku::log::Level::Error).size(), 1u);
  // The error text must name the data directory that was tried.
  EXPECT_NE(log.texts(ku::log::Level::Error)[0].find("cannot open the Japanese dictionary " + data.path()),
            std::string::npos);
}

TEST(StemFile, StemsEachLineLoweredWithNothingBetween) {
  rztest::TempDir dir;
  // dir.write returns the written file's path. The last line "x" has no newline.
  std::FILE* file = std::fopen(dir.write("words", "Running\nCATS\nx").c_str(), "r");
  ASSERT_NE(file, nullptr);
  // An English Snowball stemmer over UTF-8, created and deleted by the test itself.
  sb_stemmer* english = sb_stemmer_new("english", "UTF_8");
  QString text = QStringLiteral("<");
  RZ::Dialog::stem_file(english, file, text);
  // "Running" lowered and stemmed gives "run", and "CATS" gives "cat". "x" is kept, and all three
  // are appended after the "<" with no separator.
  EXPECT_EQ(text, QStringLiteral("<runcatx"));
  sb_stemmer_delete(english);
  std::fclose(file);
}

}  // namespace
