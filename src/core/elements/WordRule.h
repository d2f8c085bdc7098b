// The word rule by which an input token matches a pattern word, shared by word elements and by
// variables (which match their current value the same way): a word of more than three characters
// accepts a token that contains it and differs in length by at most one, a shorter word only
// itself; case never matters.
#pragma once

#include <QString>

namespace RZ {
namespace Dialog {

/// True when `token` matches `word` by the word rule. For words of more than three characters the
/// length difference is written to `distance` (when given) before the test.
bool matchesWordRule(const QString& token, const QString& word, float* distance = nullptr);

}  // namespace Dialog
}  // namespace RZ
