// A text cut into word elements.
#include "core/elements/TokenizedSentence.h"

namespace RZ {
namespace Dialog {

bool TokenizedSentence::isEmpty() const { return elements.isEmpty(); }

int TokenizedSentence::size() const { return elements.size(); }

}  // namespace Dialog
}  // namespace RZ
