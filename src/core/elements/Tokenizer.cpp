// The tokenizer. Normalisation and splitting are static: they depend on the text and the
// language only; tokenising asks the element manager for one element per token.
#include "core/elements/Tokenizer.h"

#include "core/elements/DlgElementManager.h"
#include "core/elements/DlgWord.h"
#include "platform/Log.h"

#include <QRegExp>

namespace RZ {
namespace Dialog {

namespace {
const char* const LogCategory = "Dialog.Tokenizer";
const QString OpenMark = QStringLiteral("<...>");  // the wildcard's surface form
const QChar FullWidthZero(0xFF10);                 // full-width digits run from here to U+FF19
}  // namespace

QSet<QString> Tokenizer::characterLanguages;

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

TokenizedSentence Tokenizer::tokenize(const QString& text, const QString& language) {
  TokenizedSentence sentence;
  const QString normalized = normalize(text);
  if (normalized.isEmpty()) return sentence;
  sentence.text = normalized;
  if (!elementManager) {
    KU_LOG_AT(ku::log::Level::Error, LogCategory, "RZ::Dialog::Tokenizer::tokenize")
        << "No element manager to tokenize: " << normalized;
    return sentence;
  }
  QStringList tokens;
  bool isNumber = false;
  text.toFloat(&isNumber);
  if (mode == TokenizerMode::SingleToken || isNumber)
    tokens << normalized;
  else
    split(normalized, language, tokens);
  for (const QString& raw : tokens) {
    const QString token = raw.trimmed();
    if (token.isEmpty()) continue;
    DlgWord* word = static_cast<DlgWord*>(elementManager->getWord(token, language));
    word->incrementFrequency();
    sentence.elements.append(word);
  }
  return sentence;
}

QString Tokenizer::normalize(const QString& text) {
  QString result = text.trimmed();
  for (int digit = 1; digit <= 9; ++digit)
    result.replace(QChar(FullWidthZero.unicode() + digit), QString::number(digit));
  result.replace(FullWidthZero, QStringLiteral("0"));
  const int mark = OpenMark.length();
  if (result.length() > mark && result.startsWith(OpenMark) && result.endsWith(OpenMark))
    result = result.mid(mark, result.length() - 2 * mark);
  return result;
}

void Tokenizer::split(const QString& text, const QString& language, QStringList& tokens) {
  if (isCharacterLanguage(language))
    xSplitCharacters(text, tokens);
  else
    tokens << text.split(QRegExp(QStringLiteral("\\b")));
}

void Tokenizer::xSplitCharacters(const QString& text, QStringList& tokens) {
  QRegExp number(QStringLiteral("(-?\\d+(\\.\\d+)?)"));
  int position = 0;
  while (position < text.length()) {
    const int found = number.indexIn(text, position);
    const int end = found < 0 ? text.length() : found;
    for (int i = position; i < end; ++i) tokens << QString(text.at(i));
    if (found < 0) break;
    tokens << number.cap(1);
    position = found + qMax(1, number.matchedLength());
  }
}

bool Tokenizer::isCharacterLanguage(const QString& language) { return characterLanguages.contains(language); }

void Tokenizer::addCharacterLanguage(const QString& language) { characterLanguages.insert(language); }

bool Tokenizer::removeCharacterLanguage(const QString& language) { return characterLanguages.remove(language); }

}  // namespace Dialog
}  // namespace RZ
