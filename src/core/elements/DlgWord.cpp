// The word rule and the word's part of the element interface.
#include "core/elements/DlgWord.h"

#include "core/elements/WordRule.h"

#include <limits>

namespace RZ {
namespace Dialog {

DlgWord::DlgWord(const QString& text) : DlgElement(text), frequency(0), phonetic(text) {}

void DlgWord::incrementFrequency() {
  // Signed overflow is undefined, so the count stops at the largest int instead of wrapping.
  if (frequency < std::numeric_limits<int>::max()) ++frequency;
}

QString DlgWord::getPhonetic() const { return phonetic; }

void DlgWord::setPhonetic(const QString& key) { phonetic = key; }

// The surface form is the text, never the phonetic key.
const QString& DlgWord::getSurfaceForm() const { return text; }

OutputCommand DlgWord::instantiate() { return OutputCommand(ItemType::Text, text); }

bool DlgWord::isType(ElementKind kind) const { return kind == ElementKind::Word; }

bool DlgWord::match(const QString& token) { return matchesWordRule(token, text); }

bool DlgWord::consume(QList<DlgElement*>& input, QString& capture, float* distance) {
  if (input.isEmpty()) return false;
  if (!matchesWordRule(input.first()->getText(), text, distance)) return false;
  capture = text;
  input.removeFirst();
  return true;
}

bool DlgWord::consumeString(QString& input, QString& capture) {
  capture = phonetic;
  // For key "bon", input "bonjour" becomes "jour" and the call answers true; input "bo" is left as
  // it is and the call answers false.
  if (!input.startsWith(phonetic)) return false;
  input.remove(0, phonetic.length());
  return true;
}

// An empty word costs 0 to insert or delete, so it adds nothing to an edit path's cost.
double DlgWord::getInsertWeight() const { return text.isEmpty() ? 0.0 : 1.0; }

double DlgWord::getDeleteWeight() const { return getInsertWeight(); }

int DlgWord::getFrequency() const { return frequency; }

bool DlgWord::isEqual(const DlgElement* other) const {
  // The cast is unchecked: the caller must pass a DlgWord. Phonetic keys are not compared, so
  // words that differ only by key are equal.
  const DlgWord* word = static_cast<const DlgWord*>(other);
  return text == word->text && frequency == word->frequency;
}

// A word uses no service.
void DlgWord::setServices(const boost::shared_ptr<DataManager>&, const ku::AnyObject&,
                          const ku::AnyObject&) {}

}  // namespace Dialog
}  // namespace RZ
