// The word rule.
#include "core/elements/WordRule.h"

#include <cmath>

namespace RZ {
namespace Dialog {

namespace {
const int ShortWordLength = 3;    // words up to this length match only themselves
const float MaxLengthGap = 2.0f;  // a long word accepts tokens whose length differs by less
}  // namespace

bool matchesWordRule(const QString& token, const QString& word, float* distance) {
  if (word.length() <= ShortWordLength) return token.compare(word, Qt::CaseInsensitive) == 0;
  const float gap = std::fabs(float(token.length() - word.length()));
  if (distance) *distance = gap;
  return gap < MaxLengthGap && token.contains(word, Qt::CaseInsensitive);
}

}  // namespace Dialog
}  // namespace RZ
