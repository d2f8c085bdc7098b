// The word normaliser of one dialog language. English ("enu") and French ("frf") text is cut at
// blanks and apostrophes and every word replaced by its lemma from the language's lemma table in
// the "dialog" data package ("lemmatizer/<code>/lemma": a word form on one line, its lemma on the
// next). Japanese ("jpj") text is segmented by the MeCab analyser into the dictionary base forms
// of its words. Any other language keeps a text whole, as one word.
#pragma once

#include <QString>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct sb_stemmer;

namespace RZ {
namespace Dialog {

class StemmerPrivate;

class Stemmer {
public:
  /// Reads the lemma table, or opens the analyser, of `language`. An unsupported code is logged as
  /// "Unsupported language" on "LibStemmer"; a Japanese dictionary that cannot be opened is logged
  /// too. Never throws for either: the object then keeps texts whole.
  explicit Stemmer(const std::string& language);
  ~Stemmer();
  Stemmer(const Stemmer&) = delete;
  Stemmer& operator=(const Stemmer&) = delete;

  /// Appends the normalised words of the UTF-8 `text` to `words`, in order. English and French keep
  /// the empty words between two separators in a row.
  void stem(const std::string& text, std::vector<std::string>& words) const;

  /// `out` = the lemma of the UTF-8 `word`, or the word itself; the look-up is exact.
  void lemmatize(const std::string& word, std::string& out) const;

  const std::string& language() const { return languageCode; }

private:
  std::string languageCode;           // the three-letter code given at construction
  std::unique_ptr<StemmerPrivate> d;  // never null
};

/// Appends the Snowball stem of every line of `file` (capitals A-Z lowered first) to `text`, with
/// nothing between two lines' stems.
void stem_file(sb_stemmer* stemmer, std::FILE* file, QString& text);

}  // namespace Dialog
}  // namespace RZ
