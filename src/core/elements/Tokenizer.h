// Cuts a text (a word instruction of a script or a user utterance) into word elements taken from
// the element manager, so that a language has one element per distinct token and every token
// produced raises its element's frequency. Texts are split at word boundaries, where word
// characters are Unicode letters, marks, digits and "_" ("été" and "où" stay whole); texts of a
// character language (written without blanks) are split into single characters, numbers kept.
#pragma once

#include "core/elements/TokenizedSentence.h"
#include "value/ArchiveAccess.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <boost/shared_ptr.hpp>

namespace RZ {
namespace Dialog {

class DlgElementManager;

/// Tokenizer modes.
enum class TokenizerMode : int {
  Word = 0,         // split texts into tokens
  SingleToken = 1,  // keep the whole normalised text as one token
  Run = 2,          // set once the model runs; tokenises like Word
};

/// Word elements of one text, kept on the stack for the usual handful.
using TokenElements = QVarLengthArray<DlgElement*, 16>;

class Tokenizer {
private:
  RZ_ARCHIVE_ACCESS(Tokenizer);

public:
  /// Word mode without an element manager (a model file being read sets it afterwards).
  Tokenizer();
  /// Word mode over the manager whose words it hands out.
  explicit Tokenizer(const boost::shared_ptr<DlgElementManager>& elementManager);

  /// Kept in the class's interface for hosts; nothing in the system calls it yet.
  void setElementManager(const boost::shared_ptr<DlgElementManager>& elementManager);
  void setWordMode();
  void setSingleTokenMode();
  void setRunMode();
  TokenizerMode getMode() const;

  /// The normalised text and its word elements (empty when the normalised text is empty). Each
  /// token raises its element's frequency. Without an element manager the elements stay empty and
  /// an error is logged.
  TokenizedSentence tokenize(const QString& text, const QString& language);
  /// The word elements that tokenize gives for the text, appended to `elements`; for a caller
  /// that needs no normalised text and no list of its own (a script's words at load).
  void appendElements(const QString& text, const QString& language, TokenElements& elements);
  /// Trimmed, full-width digits made ASCII, and an enclosing pair of "<...>" removed.
  static QString normalize(const QString& text);
  /// Appends the raw tokens of a normalised text (blanks and empty parts included; the caller
  /// trims them).
  static void split(const QString& text, const QString& language, QStringList& tokens);
  /// A character of a word, as the regular expressions \w and \b see it: a letter, a digit, a
  /// mark or '_'.
  static bool isWordCharacter(QChar c);

  /// True when texts of the language are split into characters.
  static bool isCharacterLanguage(const QString& language);
  static void addCharacterLanguage(const QString& language);
  /// True when the language was a character language.
  static bool removeCharacterLanguage(const QString& language);

private:
  /// Normalises the text and calls `take` with the element of each of its tokens in order;
  /// answers the normalised text.
  template <typename Take>
  QString xEachElement(const QString& text, const QString& language, Take take);
  /// True when the normalised text is one token as it stands: word characters only, in a
  /// language written with blanks (splitting would give it back whole).
  static bool isOneWord(const QString& normalized, const QString& language);
  /// Splits a character-language text into single characters, numbers kept whole.
  static void xSplitCharacters(const QString& text, QStringList& tokens);
  /// Splits a text at its word boundaries (between a letter, digit, mark or underscore and any
  /// other character, and at either end next to one of those), keeping every piece.
  static void xSplitWords(const QString& text, QStringList& tokens);

  boost::shared_ptr<DlgElementManager> elementManager;  // gives the word elements; may be empty
  TokenizerMode mode;

  static QSet<QString> characterLanguages;  // languages written without blanks; empty at start
};

}  // namespace Dialog
}  // namespace RZ
