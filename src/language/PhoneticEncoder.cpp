// Double Metaphone by the English rules and by their French variant. One scan serves both: the
// word is padded with five blanks and upper-cased, then read from left to right; the character
// at the position picks a rule block through the letter table, and the block appends codes to
// the primary and the alternate key and moves the position on by at least one, so the scan
// always ends. Characters outside the table take the vowel block. Look-ups outside the working
// text answer U+0000 or false, so no input can read out of bounds.
#include "language/PhoneticEncoder.h"

#include "platform/Log.h"

#include <QHash>
#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace RZ {
namespace Dialog {

namespace {

[[maybe_unused]] const ku::log::CategoryHandle kLogCategory = ku::log::addCategory("LibPhoneticMatch");

constexpr int kMaxKeyLength = 32;             // each key is cut to this many characters
const QString kPadding = QStringLiteral("     ");  // lets the rules look past the last letter

// Letter groups of the table; a character outside it answers the group of "A".
constexpr int kGroupA = 0;
constexpr int kGroupCCedilla = 26;
constexpr int kGroupNTilde = 27;
constexpr int kGroupDigit = 28;

enum class Rules { English, French };

void MakeUpper(QString& text) { text = text.toUpper(); }

/// The character at `pos`, or U+0000 outside the text.
QChar GetAt(const QString& text, int pos) {
  return pos >= 0 && pos < text.size() ? text.at(pos) : QChar();
}

/// True for "A", "E", "I", "O", "U" and "Y" inside the text; accented letters are no vowels here.
bool IsVowel(const QString& text, int pos) {
  switch (GetAt(text, pos).unicode()) {
    case 'A': case 'E': case 'I': case 'O': case 'U': case 'Y':
      return true;
    default:
      return false;
  }
}

/// True when the `k` characters from `start` equal the first `k` characters of a candidate.
bool StringAt(const QString& text, int start, int k, std::initializer_list<const char*> candidates) {
  if (start < 0 || start >= text.size() || start + k > text.size()) {
    return false;
  }
  for (const char* candidate : candidates) {
    int i = 0;
    while (i < k && candidate[i] != '\0' && text.at(start + i).unicode() == uchar(candidate[i])) {
      ++i;
    }
    if (k > 0 && i == k) {
      return true;
    }
  }
  return false;
}

/// True when the text looks Slavic or Germanic ("W", "K", "CZ" or "WITZ" anywhere).
bool SlavoGermanic(const QString& text) {
  return text.contains(QLatin1Char('W')) || text.contains(QLatin1Char('K')) ||
         text.contains(QLatin1String("CZ")) || text.contains(QLatin1String("WITZ"));
}

}  // namespace

/// Maps a character to the letter group whose rule block handles it.
class LetterIndexTable {
public:
  LetterIndexTable();
  /// The group of `c`; the group of "A" for any character outside the table.
  int group(QChar c) const { return groups.value(c, kGroupA); }
  /// Appends the two keys of `word` by the given rules to `keys`.
  void encode(const QString& word, QVector<QString>& keys, Rules rules) const;

private:
  QHash<QChar, int> groups;  // "A".."Z" 0..25, "Ç" 26, "Ñ" 27, digits 28
};

LetterIndexTable::LetterIndexTable() {
  for (int letter = 0; letter < 26; ++letter) {
    groups.insert(QChar('A' + letter), letter);
  }
  groups.insert(QChar(0x00C7), kGroupCCedilla);
  groups.insert(QChar(0x00D1), kGroupNTilde);
  for (char digit = '0'; digit <= '9'; ++digit) {
    groups.insert(QChar(digit), kGroupDigit);
  }
}

namespace {

/// The working state of one encoding and the rule blocks that advance it.
class MetaphoneScan {
public:
  MetaphoneScan(const QString& word, Rules rules);
  /// Runs the scan to its end and answers the primary and the alternate key, cut to length.
  QVector<QString> run(const LetterIndexTable& table);

private:
  bool french() const { return variant == Rules::French; }
  QChar at(int pos) const { return GetAt(w, pos); }
  bool vowel(int pos) const { return IsVowel(w, pos); }
  /// StringAt with k the length of the candidates, which all have the same length.
  bool from(int start, std::initializer_list<const char*> candidates) const {
    return StringAt(w, start, int(std::strlen(*candidates.begin())), candidates);
  }
  bool keysFull() const { return primary.size() >= kMaxKeyLength && alternate.size() >= kMaxKeyLength; }
  void add(const char* both) { add(both, both); }
  void add(const char* main, const char* alt) {
    primary += QLatin1String(main);
    alternate += QLatin1String(alt);
  }

  void vowelBlock();
  void letterB();
  void letterC();
  void letterCH();
  void letterD();
  void letterF();
  void letterG();
  void letterGH();
  void letterGN();
  void letterH();
  void letterJ();
  void letterL();
  void letterM();
  void letterP();
  void letterR();
  void letterS();
  void letterSC();
  void letterT();
  void letterW();
  void letterX();
  void letterZ();
  /// Appends `code` to both keys and skips a doubled letter.
  void single(const char* code, char letter) {
    add(code);
    p += at(p + 1) == QLatin1Char(letter) ? 2 : 1;
  }

  const Rules variant;  // English or the French variant
  const int n;         // length of the word before padding and upper-casing
  const int last;      // n - 1
  QString w;           // the working text: the word, five blanks, upper-cased
  bool slavo;          // SlavoGermanic(w), fixed for the whole scan
  int p = 0;           // position of the scan in w
  QString primary;     // primary key so far
  QString alternate;   // alternate key so far
};

MetaphoneScan::MetaphoneScan(const QString& word, Rules rules)
    : variant(rules), n(word.size()), last(word.size() - 1), w(word + kPadding) {
  MakeUpper(w);
  slavo = SlavoGermanic(w);
}

QVector<QString> MetaphoneScan::run(const LetterIndexTable& table) {
  if (from(0, {"GN", "KN", "PN", "WR", "PS"})) {
    p = 1;
  }
  if (at(0) == QLatin1Char('X')) {
    add("S");
    p += 1;
  }
  while (!keysFull() && p < n) {
    const QChar c = at(p);
    switch (table.group(c)) {
      case 'B' - 'A': letterB(); break;
      case 'C' - 'A': letterC(); break;
      case 'D' - 'A': letterD(); break;
      case 'F' - 'A': letterF(); break;
      case 'G' - 'A': letterG(); break;
      case 'H' - 'A': letterH(); break;
      case 'J' - 'A': letterJ(); break;
      case 'K' - 'A': single("K", 'K'); break;
      case 'L' - 'A': letterL(); break;
      case 'M' - 'A': letterM(); break;
      case 'N' - 'A': single("N", 'N'); break;
      case 'P' - 'A': letterP(); break;
      case 'Q' - 'A': single("K", 'Q'); break;
      case 'R' - 'A': letterR(); break;
      case 'S' - 'A': letterS(); break;
      case 'T' - 'A': letterT(); break;
      case 'V' - 'A': single("F", 'V'); break;
      case 'W' - 'A': letterW(); break;
      case 'X' - 'A': letterX(); break;
      case 'Z' - 'A': letterZ(); break;
      case kGroupCCedilla: add("S"); p += 1; break;
      case kGroupNTilde: add("N"); p += 1; break;
      case kGroupDigit:
        primary += c;
        alternate += c;
        p += 1;
        break;
      default: vowelBlock(); break;
    }
  }
  // Fresh strings of their own length: the keys live as long as the words that keep them, and
  // the appends above leave spare room behind the text.
  const auto cut = [](const QString& key) { return QString(key.constData(), std::min(key.size(), kMaxKeyLength)); };
  return {cut(primary), cut(alternate)};
}

void MetaphoneScan::vowelBlock() {
  if (p == 0) {
    add("A");
  }
  p += 1;
}

void MetaphoneScan::letterB() {
  if (french() && p == last) {
    p += 1;
    return;
  }
  single("P", 'B');
}

void MetaphoneScan::letterC() {
  if (french() && p == last && !from(p - 2, {"SAC", "MAC"})) {
    p += 1;
  } else if (p > 1 && !vowel(p - 2) && from(p - 1, {"ACH"}) && at(p + 2) != QLatin1Char('I') &&
             (at(p + 2) != QLatin1Char('E') || from(p - 2, {"BACHER", "MACHER"}))) {
    add("K");
    p += 2;
  } else if (p == 0 && from(p, {"CAESAR"})) {
    add("S");
    p += 2;
  } else if (from(p, {"CHIA"})) {
    add("K");
    p += 2;
  } else if (from(p, {"CH"})) {
    letterCH();
    p += 2;
  } else if (from(p, {"CZ"}) && !from(p - 2, {"WICZ"})) {
    add("S", "X");
    p += 2;
  } else if (from(p + 1, {"CIA"})) {
    french() ? add("S", "X") : add("X");
    p += 3;
  } else if (from(p, {"CC"}) && !(p == 1 && at(0) == QLatin1Char('M'))) {
    if (from(p + 2, {"I", "E", "H"}) && !from(p + 2, {"HU"})) {
      if ((p == 1 && at(p - 1) == QLatin1Char('A')) || from(p - 1, {"UCCEE", "UCCES"})) {
        add("KS");
      } else {
        french() ? add("S", "X") : add("X");
      }
      p += 3;
    } else {
      add("K");
      p += 2;
    }
  } else if (from(p, {"CK", "CG", "CQ"})) {
    add("K");
    p += 2;
  } else if (from(p, {"CI", "CE", "CY"})) {
    from(p, {"CIO", "CIE", "CIA"}) ? add("S", "X") : add("S");
    p += 2;
  } else {
    add("K");
    if (from(p + 1, {" C", " Q", " G"})) {
      p += 3;
    } else if (from(p + 1, {"C", "K", "Q"}) && !from(p + 1, {"CE", "CI"})) {
      p += 2;
    } else {
      p += 1;
    }
  }
}

// Codes of CH; the caller moves on by two.
void MetaphoneScan::letterCH() {
  if (p > 0 && from(p, {"CHAE"})) {
    add("K", "X");
  } else if (p == 0 && (from(p + 1, {"HARAC", "HARIS"}) || from(p + 1, {"HOR", "HYM", "HIA", "HEM"})) &&
             !from(0, {"CHORE"})) {
    add("K");
  } else if (from(0, {"VAN ", "VON "}) || from(0, {"SCH"}) || from(p - 2, {"ORCHES", "ARCHIT", "ORCHID"}) ||
             from(p + 2, {"T", "S"}) ||
             ((from(p - 1, {"A", "O", "U", "E"}) || p == 0) &&
              from(p + 2, {"L", "R", "N", "M", "B", "H", "F", "V", "W", " "}))) {
    add(french() ? "X" : "K");
  } else if (p > 0) {
    from(0, {"MC"}) ? add("K") : add("X", "K");
  } else {
    add("X");
  }
}

void MetaphoneScan::letterD() {
  if (french() && p == last) {
    add("", "T");
    p += 1;
  } else if (from(p, {"DG"})) {
    if (from(p + 2, {"I", "E", "Y"})) {
      add("J");
      p += 3;
    } else {
      add("TK");
      p += 2;
    }
  } else if (from(p, {"DT", "DD"})) {
    add("T");
    p += 2;
  } else {
    add("T");
    p += 1;
  }
}

void MetaphoneScan::letterF() {
  if (french() && ((p == last && from(p - 2, {"LEF", "ERF"})) || from(p - 1, {"UFS"}))) {
    p += 1;
    return;
  }
  single("F", 'F');
}

void MetaphoneScan::letterG() {
  if (at(p + 1) == QLatin1Char('H')) {
    letterGH();
    p += 2;
  } else if (at(p + 1) == QLatin1Char('N')) {
    letterGN();
    p += 2;
  } else if (from(p + 1, {"LI"}) && !slavo) {
    add("KL", "L");
    p += 2;
  } else if (p == 0 && (at(p + 1) == QLatin1Char('Y') ||
                        from(p + 1, {"ES", "EP", "EB", "EL", "EY", "IB", "IL", "IN", "IE", "EI", "ER"}))) {
    add("K", "J");
    p += 2;
  } else if ((from(p + 1, {"ER"}) || at(p + 1) == QLatin1Char('Y')) &&
             !from(0, {"DANGER", "RANGER", "MANGER"}) && !from(p - 1, {"E", "I"}) &&
             !from(p - 1, {"RGY", "OGY"})) {
    add("K", "J");
    p += 2;
  } else if (from(p + 1, {"E", "I", "Y"}) || from(p - 1, {"AGGI", "OGGI"})) {
    if (from(0, {"VAN ", "VON "}) || from(0, {"SCH"}) || from(p + 1, {"ET"})) {
      add("K");
    } else if (from(p + 1, {"IER "})) {
      add("J");
    } else {
      add("J", "K");
    }
    p += 2;
  } else {
    single("K", 'G');
  }
}

// Codes of GH; the caller moves on by two.
void MetaphoneScan::letterGH() {
  if (p > 0 && !vowel(p - 1)) {
    add("K");
  } else if (p == 0) {
    add(at(p + 2) == QLatin1Char('I') ? "J" : "K");
  } else if ((p > 1 && from(p - 2, {"B", "H", "D"})) || (p > 2 && from(p - 3, {"B", "H", "D"})) ||
             (p > 3 && from(p - 4, {"B", "H"}))) {
    // silent, as in "bough" or "though"
  } else if (p > 2 && at(p - 1) == QLatin1Char('U') && from(p - 3, {"C", "G", "L", "R", "T"})) {
    add("F");
  } else if (p > 0 && at(p - 1) != QLatin1Char('I')) {
    add("K");
  }
}

// Codes of GN; the caller moves on by two.
void MetaphoneScan::letterGN() {
  if (p == 1 && vowel(0) && !slavo) {
    add("KN", "N");
  } else if (!from(p + 2, {"EY"}) && !slavo) {
    add("N", "KN");
  } else {
    add("KN");
  }
}

void MetaphoneScan::letterH() {
  if ((p == 0 || vowel(p - 1)) && vowel(p + 1)) {
    add("H");
    p += 2;
  } else {
    p += 1;
  }
}

void MetaphoneScan::letterJ() {
  if (from(p, {"JOSE"}) || from(0, {"SAN "})) {
    if ((p == 0 && at(p + 4) == QLatin1Char(' ')) || from(0, {"SAN "})) {
      add("H");
    } else {
      add("J", "H");
    }
    p += 1;
    return;
  }
  if (p == 0) {
    add("J", "A");
  } else if (vowel(p - 1) && !slavo && (at(p + 1) == QLatin1Char('A') || at(p + 1) == QLatin1Char('O'))) {
    add("J", "H");
  } else if (p == last) {
    add("J", "");
  } else if (!from(p + 1, {"L", "T", "K", "S", "N", "M", "B", "Z"}) && !from(p - 1, {"S", "K", "L"})) {
    add("J");
  }
  p += at(p + 1) == QLatin1Char('J') ? 2 : 1;
}

void MetaphoneScan::letterL() {
  if (at(p + 1) != QLatin1Char('L')) {
    add("L");
    p += 1;
    return;
  }
  const bool spanish = (p == n - 3 && from(p - 1, {"ILLO", "ILLA", "ALLE"})) ||
                       ((from(last - 1, {"AS", "OS"}) || from(last, {"A", "O"})) && from(p - 1, {"ALLE"}));
  spanish ? add("L", "") : add("L");
  p += 2;
}

void MetaphoneScan::letterM() {
  if (french() && from(p + 1, {"P", "B"})) {
    primary += QLatin1Char('N');
    p += 1;
    return;
  }
  add("M");
  const bool silentB = from(p - 1, {"UMB"}) && (p + 1 == last || from(p + 2, {"ER"}));
  p += silentB || at(p + 1) == QLatin1Char('M') ? 2 : 1;
}

void MetaphoneScan::letterP() {
  if (at(p + 1) == QLatin1Char('H')) {
    add("F");
    p += 2;
    return;
  }
  add("P");
  p += from(p + 1, {"P", "B"}) ? 2 : 1;
}

void MetaphoneScan::letterR() {
  const bool silent = french() ? p == last && !slavo && from(p - 1, {"E"})
                               : p == last && !slavo && from(p - 2, {"IE"}) && !from(p - 4, {"ME", "MA"});
  if (!silent) {
    add("R");
  } else {
    add("", french() ? "\xC9" : "R");
  }
  p += at(p + 1) == QLatin1Char('R') ? 2 : 1;
}

void MetaphoneScan::letterS() {
  if (!french() && from(p - 1, {"ISL", "YSL"})) {
    p += 1;
  } else if (!french() && p == 0 && from(p, {"SUGAR"})) {
    add("X", "S");
    p += 1;
  } else if (from(p, {"SH"})) {
    if (from(p + 1, {"HEIM", "HOEK", "HOLM", "HOLZ"})) {
      add("S");
    } else {
      french() ? add("S", "X") : add("X");
    }
    p += 2;
  } else if (from(p, {"SIO", "SIA"}) || from(p, {"SIAN"})) {
    slavo ? add("S") : add("S", "X");
    p += 3;
  } else if ((p == 0 && from(p + 1, {"M", "N", "L", "W"})) || from(p + 1, {"Z"})) {
    add("S", "X");
    p += from(p + 1, {"Z"}) ? 2 : 1;
  } else if (from(p, {"SC"})) {
    letterSC();
    p += 3;
  } else {
    const bool silent = french()
                            ? p == last && !StringAt(w, 0, 3, {"OURS"}) && !StringAt(w, p - 4, 4, {"NOURS"})
                            : p == last && from(p - 2, {"AI", "OI"});
    silent ? add("", "S") : add("S");
    p += from(p + 1, {"S", "Z"}) ? 2 : 1;
  }
}

// Codes of SC; the caller moves on by three.
void MetaphoneScan::letterSC() {
  if (at(p + 2) == QLatin1Char('H')) {
    if (from(p + 3, {"OO", "ER", "EN", "UY", "ED", "EM"})) {
      from(p + 3, {"ER", "EN"}) ? add("X", "SK") : add("SK");
    } else if (p == 0 && !vowel(3) && at(3) != QLatin1Char('W')) {
      french() ? add("S") : add("X", "S");
    } else {
      french() ? add("S", "X") : add("X");
    }
  } else if (from(p + 2, {"I", "E", "Y"})) {
    add("S");
  } else {
    add("SK");
  }
}

void MetaphoneScan::letterT() {
  if (french() && p == last) {
    add("", "T");
    p += 1;
  } else if (from(p, {"TION"})) {
    add(french() ? "S" : "X");
    p += 3;
  } else if (from(p, {"TIA", "TCH"})) {
    french() ? add("S", "X") : add("X");
    p += 3;
  } else if (from(p, {"TH"}) || from(p, {"TTH"})) {
    if (from(p + 2, {"OM", "AM"}) || from(0, {"VAN ", "VON "}) || from(0, {"SCH"})) {
      add("T");
    } else {
      add("0", "T");
    }
    p += 2;
  } else {
    add("T");
    p += from(p + 1, {"T", "D"}) ? 2 : 1;
  }
}

void MetaphoneScan::letterW() {
  if (from(p, {"WR"})) {
    add("R");
    p += 2;
    return;
  }
  if (p == 0 && (vowel(p + 1) || from(p, {"WH"}))) {
    vowel(p + 1) ? add("A", "F") : add("A");
  }
  if ((p == last && vowel(p - 1)) || from(p - 1, {"EWSKI", "EWSKY", "OWSKI", "OWSKY"}) || from(0, {"SCH"})) {
    add("", "F");
    p += 1;
  } else if (from(p, {"WICZ", "WITZ"})) {
    add("TS", "FX");
    p += 4;
  } else {
    p += 1;
  }
}

void MetaphoneScan::letterX() {
  const bool silent = french() ? p == last
                               : p == last && (from(p - 3, {"IAU", "EAU"}) || from(p - 2, {"AU", "OU"}));
  if (!silent) {
    add("KS");
  }
  p += from(p + 1, {"C", "X"}) ? 2 : 1;
}

void MetaphoneScan::letterZ() {
  if (at(p + 1) == QLatin1Char('H')) {
    add("J");
    p += 2;
    return;
  }
  if (from(p + 1, {"ZO", "ZI", "ZA"}) || (slavo && p > 0 && at(p - 1) != QLatin1Char('T'))) {
    add("S", "TS");
  } else {
    add("S");
  }
  p += at(p + 1) == QLatin1Char('Z') ? 2 : 1;
}

}  // namespace

void LetterIndexTable::encode(const QString& word, QVector<QString>& keys, Rules rules) const {
  keys += MetaphoneScan(word, rules).run(*this);
}

PhoneticEncoder::PhoneticEncoder() : table(std::make_unique<LetterIndexTable>()) {}

PhoneticEncoder::~PhoneticEncoder() = default;

void PhoneticEncoder::encodeEnglish(const QString& word, QVector<QString>& keys) const {
  table->encode(word, keys, Rules::English);
}

void PhoneticEncoder::encodeFrench(const QString& word, QVector<QString>& keys) const {
  table->encode(word, keys, Rules::French);
}

}  // namespace Dialog
}  // namespace RZ
