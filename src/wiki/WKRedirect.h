// An internal link ("[[target|text]]"). On close it gives the element below its visible words: the
// target when the link has no text, else the text's fields; a link to a file or an image gives no
// word.
#pragma once

#include "parser/Instruction.h"
#include "wiki/WKElement.h"

namespace RZ {
namespace Dialog {

class WKRedirect : public WKElement {
public:
  /// Reads the target's words from `records` starting at `index` (the record after the opening
  /// one) and leaves `index` on the last record read; logs "link error" when there is none.
  WKRedirect(const QList<Instruction>& records, int& index);

  void eatName(const QString& word) override;
  void eatWord(const QString& word) override;
  void close(WKElementStack& stack) override;
  /// Keeps a field; other elements are dropped.
  void eat(const boost::shared_ptr<WKElement>& element) override;

private:
  QString wordBuffer;                            // words given to the link, each with a blank
  QList<boost::shared_ptr<WKElement>> children;  // fields taken, in order
};

}  // namespace Dialog
}  // namespace RZ
