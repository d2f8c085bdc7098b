// The word rule and the word's part of the element interface.
#include "core/elements/DlgWord.h"

#include <cmath>

namespace RZ {
namespace Dialog {

namespace {
const int ShortWordLength = 3;  // words up to this length match only themselves
const float MaxLengthGap = 2.0f;  // a long word accepts tokens whose length differs by less
}  // namespace

DlgWord::DlgWord(const QString& text) : DlgElement(text), frequency(0), phonetic(text) {}

void DlgWord::incrementFrequency() { ++frequency; }

QString DlgWord::getPhonetic() const { return phonetic; }

void DlgWord::setPhonetic(const QString& key) { phonetic = key; }

const QString& DlgWord::getSurfaceForm() const { return text; }

OutputCommand DlgWord::instantiate() { return OutputCommand(ItemType::Text, text); }

bool DlgWord::isType(int kind) const { return kind == ElementKind::Word; }

bool DlgWord::xMatches(const QString& token, float* distance) const {
  if (text.length() <= ShortWordLength) return token.compare(text, Qt::CaseInsensitive) == 0;
  const float gap = std::fabs(float(token.length() - text.length()));
  if (distance) *distance = gap;
  return gap < MaxLengthGap && token.contains(text, Qt::CaseInsensitive);
}

bool DlgWord::match(const QString& token) { return xMatches(token, nullptr); }

bool DlgWord::consume(QList<DlgElement*>& input, QString& capture, float* distance) {
  if (input.isEmpty()) return false;
  if (!xMatches(input.first()->getText(), distance)) return false;
  capture = text;
  input.removeFirst();
  return true;
}

bool DlgWord::consumeString(QString& input, QString& capture) {
  capture = phonetic;
  if (!input.startsWith(phonetic)) return false;
  input.remove(0, phonetic.length());
  return true;
}

double DlgWord::getInsertWeight() const { return text.isEmpty() ? 0.0 : 1.0; }

double DlgWord::getDeleteWeight() const { return getInsertWeight(); }

int DlgWord::getFrequency() const { return frequency; }

bool DlgWord::isEqual(const DlgElement* other) const {
  const DlgWord* word = static_cast<const DlgWord*>(other);
  return text == word->text && frequency == word->frequency;
}

void DlgWord::setServices(const boost::shared_ptr<DataManager>&, const ku::AnyObject&,
                          const ku::AnyObject&) {}

}  // namespace Dialog
}  // namespace RZ
