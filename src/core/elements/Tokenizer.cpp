// The tokenizer. Normalisation and splitting are static: they depend on the text and the
// language only; tokenising asks the element manager for one element per token.
#include "core/elements/Tokenizer.h"

#include "core/elements/DlgElementManager.h"
#include "core/elements/DlgNumber.h"
#include "core/elements/DlgWord.h"
#include "platform/Log.h"

#include <QRegExp>
#include <algorithm>

namespace RZ {
namespace Dialog {

namespace {
// normalize strips one pair of this mark around a text; the mark's length is what is cut from each
// end.
const char* const LogCategory = "Dialog.Tokenizer";
const QString OpenMark = QStringLiteral("<...>");  // the wildcard's surface form
const QChar FullWidthZero(0xFF10);                 // full-width digits run from here to U+FF19

/// True for a full-width digit.
bool isFullWidthDigit(QChar c) { return c >= FullWidthZero && c.unicode() <= FullWidthZero.unicode() + 9; }
}  // namespace

// A combining accent counts as a mark, so a letter followed by it stays one word. An apostrophe,
// hyphen or blank is a boundary: "l'été" splits into "l", "'" and "été".
bool Tokenizer::isWordCharacter(QChar c) { return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_'); }

// Shared by every tokenizer in the process: adding or removing a language changes how all of them
// split.
QSet<QString> Tokenizer::characterLanguages;

// Without a manager, each non-empty text logs an error in xEachElement and yields no element.
Tokenizer::Tokenizer() : mode(TokenizerMode::Word) {}

Tokenizer::Tokenizer(const boost::shared_ptr<DlgElementManager>& elementManager)
    : elementManager(elementManager), mode(TokenizerMode::Word) {}

void Tokenizer::setElementManager(const boost::shared_ptr<DlgElementManager>& manager) {
  elementManager = manager;
}

void Tokenizer::setWordMode() { mode = TokenizerMode::Word; }

void Tokenizer::setSingleTokenMode() { mode = TokenizerMode::SingleToken; }

void Tokenizer::setRunMode() { mode = TokenizerMode::Run; }

TokenizerMode Tokenizer::getMode() const { return mode; }

// The lambda collects the elements in token order. The text is whatever xEachElement answers, so
// it is set even when no manager gave elements.
TokenizedSentence Tokenizer::tokenize(const QString& text, const QString& language) {
  TokenizedSentence sentence;
  const QString normalized =
      xEachElement(text, language, [&sentence](DlgElement* word) { sentence.elements.append(word); });
  if (!normalized.isEmpty()) sentence.text = normalized;
  return sentence;
}

// Same path as tokenize. Elements already in the array stay, and the new ones go after them.
void Tokenizer::appendElements(const QString& text, const QString& language, TokenElements& elements) {
  xEachElement(text, language, [&elements](DlgElement* word) { elements.append(word); });
}

template <typename Take>
QString Tokenizer::xEachElement(const QString& text, const QString& language, Take take) {
  const QString normalized = normalize(text);
  // An empty text returns before the manager check, so it logs nothing even without a manager.
  if (normalized.isEmpty()) return normalized;
  if (!elementManager) {
    // The function name logged is tokenize's even when appendElements is the caller.
    KU_LOG_AT(ku::log::Level::Error, LogCategory, "RZ::Dialog::Tokenizer::tokenize")
        << "No element manager to tokenize: " << normalized;
    return normalized;
  }
  // Trimming drops the blank and empty pieces that split keeps: "hi there" splits into "", "hi", "
  // ", "there", "" and yields only the elements of "hi" and "there".
  const auto takeToken = [this, &language, &take](const QString& raw) {
    const QString token = raw.trimmed();
    if (token.isEmpty()) return;
    // Each occurrence asks the manager and raises the frequency, so a word twice in one text is
    // counted twice.
    DlgWord* word = static_cast<DlgWord*>(elementManager->getWord(token, language));
    word->incrementFrequency();
    take(word);
  };
  // Run mode falls through to splitting, as Word does. The number test sees the text as given,
  // before trimming and digit conversion, while the token taken is the normalised text.
  if (mode == TokenizerMode::SingleToken || isOneWord(normalized, language) || DlgNumber::isNumber(text)) {
    takeToken(normalized);
    return normalized;
  }
  QStringList tokens;
  split(normalized, language, tokens);
  for (const QString& raw : tokens) takeToken(raw);
  return normalized;
}

// In a character language even "abc" is never one word; it is split into "a", "b", "c".
bool Tokenizer::isOneWord(const QString& normalized, const QString& language) {
  return std::all_of(normalized.cbegin(), normalized.cend(), isWordCharacter) && !isCharacterLanguage(language);
}

QString Tokenizer::normalize(const QString& text) {
  // Trimming comes first, so " <...>x<...> " gives "x". The inner text is not trimmed again:
  // "<...> hi <...>" gives " hi ".
  QString result = text.trimmed();
  if (std::any_of(result.cbegin(), result.cend(), isFullWidthDigit)) {
    for (QChar& c : result) {
      // The digit's offset from U+FF10 is added to '0', so U+FF13 becomes "3".
      if (isFullWidthDigit(c)) c = QLatin1Char(char('0' + (c.unicode() - FullWidthZero.unicode())));
    }
  }
  const int mark = OpenMark.length();
  // The length test keeps a lone "<...>" as it is; "<...>hello<...>" becomes "hello" and
  // "<...><...>" becomes empty.
  if (result.length() > mark && result.startsWith(OpenMark) && result.endsWith(OpenMark))
    result = result.mid(mark, result.length() - 2 * mark);
  return result;
}

void Tokenizer::split(const QString& text, const QString& language, QStringList& tokens) {
  if (isCharacterLanguage(language))
    xSplitCharacters(text, tokens);
  else
    xSplitWords(text, tokens);
}

void Tokenizer::xSplitWords(const QString& text, QStringList& tokens) {
  // The pieces between word boundaries, as splitting at \b gives them: empty ones at a boundary
  // that starts or ends the text included.
  int start = 0;
  bool inWord = false;
  // Running up to the length, where no word character follows, closes a final word. The last
  // append then adds the rest: an empty piece after a word, or the trailing non-word run.
  for (int i = 0; i <= text.length(); ++i) {
    const bool word = i < text.length() && isWordCharacter(text.at(i));
    if (word != inWord) {
      tokens << text.mid(start, i - start);
      start = i;
      inWord = word;
    }
  }
  tokens << text.mid(start);
}

void Tokenizer::xSplitCharacters(const QString& text, QStringList& tokens) {
  // A number is an optional minus, digits and an optional decimal part: "ab-12.5c" gives "a", "b",
  // "-12.5", "c". Blanks become tokens of their own, which takeToken later drops.
  QRegExp number(QStringLiteral("(-?\\d+(\\.\\d+)?)"));
  int position = 0;
  while (position < text.length()) {
    const int found = number.indexIn(text, position);
    const int end = found < 0 ? text.length() : found;
    for (int i = position; i < end; ++i) tokens << QString(text.at(i));
    if (found < 0) break;
    tokens << number.cap(1);
    // qMax makes the search position always move forward past the match.
    position = found + qMax(1, number.matchedLength());
  }
}

bool Tokenizer::isCharacterLanguage(const QString& language) { return characterLanguages.contains(language); }

void Tokenizer::addCharacterLanguage(const QString& language) { characterLanguages.insert(language); }

bool Tokenizer::removeCharacterLanguage(const QString& language) { return characterLanguages.remove(language); }

}  // namespace Dialog
}  // namespace RZ
