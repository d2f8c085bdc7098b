// The page body.
#include "wiki/WKBody.h"

#include "wiki/WKContext.h"

namespace RZ {
namespace Dialog {

WKBody::WKBody(QStringList* sentences, WKContext& context)
    : WKElement(QStringLiteral("body")), sentences(sentences), context(context) {}

void WKBody::eatWord(const QString& word) {
  // Only a word that is exactly "." ends a sentence; the full stop is neither added nor counted.
  if (word == QLatin1String(".")) {
    sentences->append(current);
    current.clear();
    return;
  }
  current += word + ' ';
  // The word is trimmed only for counting; the sentence keeps it as given.
  context.countWord(word.trimmed());
}

void WKBody::eat(const boost::shared_ptr<WKElement>&) {}

}  // namespace Dialog
}  // namespace RZ
