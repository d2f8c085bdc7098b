// Phonetic keys of dialog words, so that words that sound alike compare equal. Each word gets
// two Double Metaphone keys, a primary and an alternate one, either by the English rules or by
// their French variant (silent final consonants, CH and SH read as S, final ER read as É). Both
// variants run the same letter-by-letter scan; the French one switches a handful of rules. Keys
// hold up to 32 characters, and every character a word can hold is handled: letters outside
// the Latin alphabet take the vowel rules, digits stand for themselves.
#pragma once

#include <QString>
#include <QVector>

#include <memory>

namespace RZ {
namespace Dialog {

class LetterIndexTable;

class PhoneticEncoder {
public:
  /// Builds the letter table that dispatches characters to their rules.
  PhoneticEncoder();
  ~PhoneticEncoder();
  PhoneticEncoder(const PhoneticEncoder&) = delete;
  PhoneticEncoder& operator=(const PhoneticEncoder&) = delete;

  /// Appends the English primary key and then the alternate key of `word` to `keys`, after
  /// what `keys` already holds. Never fails: any text, the empty one included, gives two keys.
  void encodeEnglish(const QString& word, QVector<QString>& keys) const;
  /// The same by the French rules; the alternate key may hold "É" for a final ER.
  void encodeFrench(const QString& word, QVector<QString>& keys) const;

private:
  std::unique_ptr<LetterIndexTable> table;  // built once, only read afterwards; never null
};

}  // namespace Dialog
}  // namespace RZ
