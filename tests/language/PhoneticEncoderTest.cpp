// Keys of the phonetic encoder: worked examples of both rule sets, common English words whose
// Double Metaphone keys were worked out by hand, the 32-character cut, the output list, and a
// property test that random Unicode text never breaks either encoder.
#include "language/PhoneticEncoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>

// Shows keys as text in failure messages.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

using RZ::Dialog::PhoneticEncoder;

struct KeyCase {
  const char* word;       // UTF-8
  const char* primary;    // UTF-8
  const char* alternate;  // UTF-8
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.word; }

using Encode = void (PhoneticEncoder::*)(const QString&, QVector<QString>&) const;

QVector<QString> keysOf(Encode encode, const QString& word) {
  PhoneticEncoder encoder;
  QVector<QString> keys;
  (encoder.*encode)(word, keys);
  return keys;
}

void expectKeys(Encode encode, const KeyCase& c) {
  const QVector<QString> keys = keysOf(encode, QString::fromUtf8(c.word));
  ASSERT_EQ(keys.size(), 2);
  EXPECT_EQ(keys[0], QString::fromUtf8(c.primary)) << "primary key";
  EXPECT_EQ(keys[1], QString::fromUtf8(c.alternate)) << "alternate key";
}

class EnglishKeys : public testing::TestWithParam<KeyCase> {};
class FrenchKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(EnglishKeys, MatchTheRules) { expectKeys(&PhoneticEncoder::encodeEnglish, GetParam()); }
TEST_P(FrenchKeys, MatchTheRules) { expectKeys(&PhoneticEncoder::encodeFrench, GetParam()); }

INSTANTIATE_TEST_SUITE_P(WorkedExamples, EnglishKeys, testing::Values(
    KeyCase{"Smith", "SM0", "XMT"},
    KeyCase{"Schmidt", "XMT", "SMT"},
    KeyCase{"Xavier", "SF", "SFR"},
    KeyCase{"Michael", "MKL", "MXL"},
    KeyCase{"Washington", "AXNKTN", "FXNKTN"},
    KeyCase{"Thumb", "0M", "TM"},
    KeyCase{"Filipowicz", "FLPTS", "FLPFX"},
    KeyCase{"Jose", "HS", "HS"},
    KeyCase{"Caesar", "SSR", "SSR"},
    KeyCase{"Czerny", "SRN", "XRN"},
    KeyCase{"Accident", "AKSTNT", "AKSTNT"},
    KeyCase{"Focaccia", "FKX", "FKX"},
    KeyCase{"Arnow", "ARN", "ARNF"},
    KeyCase{"Gnome", "NM", "NM"},
    KeyCase{"garçon", "KRSN", "KRSN"},
    KeyCase{"Élan", "ALN", "ALN"},
    KeyCase{"o'neil", "ANL", "ANL"},
    KeyCase{"123abc", "123PK", "123PK"},
    KeyCase{"Straße", "STRS", "STRS"}));

// Edge cases of the English rules that the examples above leave out.
INSTANTIATE_TEST_SUITE_P(EdgeCases, EnglishKeys, testing::Values(
    KeyCase{"", "", ""},
    KeyCase{"x", "S", "S"},           // the initial X alone
    KeyCase{"éé", "A", "A"},          // outside the table: A at the start, nothing after
    KeyCase{"l'éclair", "LKLR", "LKLR"},
    KeyCase{"a1b0", "A1P0", "A1P0"},  // digits in their places; zero as itself
    KeyCase{"año", "AN", "AN"},       // Ñ, reached through upper-casing
    KeyCase{"ßt", "S", "S"},          // lengthened by upper-casing: only two positions scanned
    KeyCase{"san jose", "SNHS", "SNHS"},
    KeyCase{"Ünter", "ANTR", "ANTR"}));

// Common words whose keys by the published algorithm were worked out by hand, rule by rule.
INSTANTIATE_TEST_SUITE_P(CommonWords, EnglishKeys, testing::Values(
    KeyCase{"knight", "NT", "NT"},
    KeyCase{"laugh", "LF", "LF"},
    KeyCase{"cough", "KF", "KF"},
    KeyCase{"rough", "RF", "RF"},
    KeyCase{"though", "0", "T"},
    KeyCase{"bough", "P", "P"},
    KeyCase{"ghost", "KST", "KST"},
    KeyCase{"church", "XRX", "XRK"},
    KeyCase{"judge", "JJ", "AJ"},
    KeyCase{"edge", "AJ", "AJ"},
    KeyCase{"phone", "FN", "FN"},
    KeyCase{"quick", "KK", "KK"},
    KeyCase{"wright", "RT", "RT"},
    KeyCase{"science", "SNS", "SNS"},
    KeyCase{"xylophone", "SLFN", "SLFN"},
    KeyCase{"dumb", "TM", "TM"},
    KeyCase{"ceiling", "SLNK", "SLNK"},
    KeyCase{"psychology", "SXLJ", "SKLK"},
    KeyCase{"Thomas", "TMS", "TMS"},
    KeyCase{"sugar", "XKR", "SKR"},
    KeyCase{"island", "ALNT", "ALNT"},
    KeyCase{"success", "SKSS", "SKSS"},
    KeyCase{"raspberry", "RSPR", "RSPR"},
    KeyCase{"orchestra", "ARKSTR", "ARKSTR"},
    KeyCase{"bacher", "PKR", "PKR"},
    KeyCase{"chianti", "KNT", "KNT"},
    KeyCase{"tagliaro", "TKLR", "TLR"},
    KeyCase{"cabrillo", "KPRL", "KPR"},
    KeyCase{"gallegos", "KLKS", "KKS"},
    KeyCase{"McHugh", "MK", "MK"},
    KeyCase{"McClellan", "MKLLN", "MKLLN"},
    KeyCase{"bellocchio", "PLX", "PLX"},
    KeyCase{"resnais", "RSN", "RSNS"},
    KeyCase{"artois", "ART", "ARTS"},
    KeyCase{"Wasserman", "ASRMN", "FSRMN"},
    KeyCase{"Zhao", "J", "J"},
    KeyCase{"hugh", "H", "H"}));

INSTANTIATE_TEST_SUITE_P(WorkedExamples, FrenchKeys, testing::Values(
    KeyCase{"tabac", "TP", "TP"},
    KeyCase{"sac", "SK", "SK"},
    KeyCase{"estomac", "ASTMK", "ASTMK"},
    KeyCase{"plomb", "PLN", "PL"},
    KeyCase{"shampooing", "SNPNK", "XPNK"},
    KeyCase{"nerf", "NR", "NR"},
    KeyCase{"oeufs", "A", "AS"},
    KeyCase{"nous", "N", "NS"},
    KeyCase{"ours", "ARS", "ARS"},
    KeyCase{"nounours", "NNRS", "NNRS"},
    KeyCase{"parler", "PRL", "PRLÉ"},
    KeyCase{"scier", "S", "SÉ"},
    KeyCase{"chat", "X", "XT"},
    KeyCase{"chercher", "XRX", "XRKÉ"},
    KeyCase{"grand", "KRN", "KRNT"},
    KeyCase{"nation", "NSN", "NSN"},
    KeyCase{"match", "MS", "MX"},
    KeyCase{"initiale", "ANSL", "ANXL"},
    KeyCase{"focaccia", "FKS", "FKX"},
    KeyCase{"bacchanale", "PSNL", "PXNL"},
    KeyCase{"occident", "ASTN", "AXTNT"},
    KeyCase{"schiste", "SST", "XST"},
    KeyCase{"taxi", "TKS", "TKS"},
    KeyCase{"prix", "PR", "PR"},
    KeyCase{"b", "", ""},
    KeyCase{"d", "", "T"},
    KeyCase{"t", "", "T"}));

// Edge cases of the French changes that the examples above leave out.
INSTANTIATE_TEST_SUITE_P(EdgeCases, FrenchKeys, testing::Values(
    KeyCase{"", "", ""},
    KeyCase{"ourlets", "ARLTS", "ARLTS"},  // begins with OUR: a final S keeps its code
    KeyCase{"bref", "PRF", "PRF"},         // a final F is silent only after ER or LE
    KeyCase{"chef", "XF", "XF"},
    KeyCase{"isle", "ASL", "ASL"},         // no ISL rule in French
    KeyCase{"île", "AL", "AL"},
    KeyCase{"tremper", "TRNP", "TRPÉ"},    // M before P: N in the primary key only
    KeyCase{"chemin", "KMN", "KMN"},      // the Greek CH of "chemistry" stays
    KeyCase{"ça", "S", "S"},
    KeyCase{"cheveux", "XF", "XF"},        // final X is silent after any letters
    KeyCase{"sugar", "SKR", "SKR"}));      // no SUGAR rule in French

TEST(PhoneticEncoder, KeysAreCutAtThirtyTwoCharacters) {
  const QString word = QStringLiteral("bd").repeated(20);
  const QString cut = QStringLiteral("PT").repeated(16);
  EXPECT_EQ(keysOf(&PhoneticEncoder::encodeEnglish, word), (QVector<QString>{cut, cut}));
  // French reads the same word alike except for the final D, which lies past the cut.
  EXPECT_EQ(keysOf(&PhoneticEncoder::encodeFrench, word), (QVector<QString>{cut, cut}));
}

TEST(PhoneticEncoder, ShorterKeyGoesOnGrowingUntilTheWordEnds) {
  // Each "mb" gives N to the French primary key only, so the alternate key lags behind.
  const QVector<QString> keys = keysOf(&PhoneticEncoder::encodeFrench, QStringLiteral("amba").repeated(30));
  EXPECT_EQ(keys[0], QStringLiteral("A") + QStringLiteral("NP").repeated(15) + QStringLiteral("N"));
  EXPECT_EQ(keys[1], QStringLiteral("A") + QStringLiteral("P").repeated(30));
}

TEST(PhoneticEncoder, KeysComeAfterWhatTheListHolds) {
  PhoneticEncoder encoder;
  QVector<QString> keys{QStringLiteral("first")};
  encoder.encodeEnglish(QStringLiteral("Smith"), keys);
  encoder.encodeFrench(QStringLiteral("chat"), keys);
  encoder.encodeEnglish(QString(), keys);
  EXPECT_EQ(keys, (QVector<QString>{"first", "SM0", "XMT", "X", "XT", "", ""}));
}

// Random text of every kind a word might hold: scripts, combining marks, lone surrogates,
// punctuation, the letters the rules look for, and blanks.
QString randomText(std::mt19937& random, int length) {
  static const char16_t pool[] = {
      u'a', u'C', u'h', u'S', u'g', u'W', u'x', u'Z', u'm', u'b', u'e', u'r', u'5', u' ', u'\'',
      u'-', u'.', u'!', u'?', 0x00E7, 0x00F1, 0x00DF, 0x00C9, 0x0301, 0x0308, 0x0327, 0xD800,
      0xDBFF, 0xDC00, 0xDFFF, 0x0131, 0x017F, 0xFB00, 0x0390, 0x3042, 0x4E00, 0x0000, 0xFFFF};
  std::uniform_int_distribution<int> pick(0, int(sizeof pool / sizeof pool[0]) - 1);
  std::uniform_int_distribution<int> any(0, 0xFFFF);
  QString text;
  for (int i = 0; i < length; ++i) {
    text += QChar(random() % 4 == 0 ? ushort(any(random)) : ushort(pool[pick(random)]));
  }
  return text;
}

void expectSoundKeys(const QString& word) {
  for (Encode encode : {&PhoneticEncoder::encodeEnglish, &PhoneticEncoder::encodeFrench}) {
    const QVector<QString> keys = keysOf(encode, word);
    ASSERT_EQ(keys.size(), 2);
    for (const QString& key : keys) {
      EXPECT_LE(key.size(), 32);
      for (QChar c : key) {
        EXPECT_TRUE(QStringLiteral("APSKXTJFHLMNR0123456789\u00C9").contains(c)) << "code " << c.unicode();
      }
    }
  }
}

TEST(PhoneticEncoder, RandomTextGivesTwoKeysOfKnownCodes) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> length(0, 40);
  for (int round = 0; round < 20000; ++round) {
    expectSoundKeys(randomText(random, length(random)));
  }
  expectSoundKeys(randomText(random, 200000));
  expectSoundKeys(QString(100000, QChar(0x0301)));
  expectSoundKeys(QStringLiteral("'!?.,;:-\"()[]{}"));
  expectSoundKeys(QString(3, QChar(0xD800)));
  expectSoundKeys(QString(1, QChar(0xDC00)) + QStringLiteral("ss"));
}

}  // namespace
