// A field of a template or link (what follows a "|"): its name is gathered by the reader, its
// words are its value, and on close it gives itself to the element below.
#pragma once

#include "wiki/WKElement.h"

namespace RZ {
namespace Dialog {

class BoxVariable : public WKElement {
public:
  BoxVariable();

  /// Adds a word, followed by a blank, to the name being gathered; the field's name is left as
  /// it was until `completeName`.
  void appendToName(const QString& word);
  /// Makes the words gathered so far the field's name, once its last word is in, and answers it.
  QString completeName();
  /// The word joins the value, followed by a blank.
  void eatName(const QString& word) override;
  void eatWord(const QString& word) override;
  /// Notes the "=" between the name and the value.
  void eatEqual() override;
  /// Pops the field and gives it to the element below; logs "Cannot give variable" when there is
  /// none.
  void close(WKElementStack& stack) override;

private:
  QString nameBuffer;  // the name's words, each followed by a blank
  bool equalSeen;      // a "=" came after the name; kept with the page element, nothing reads it yet
};

}  // namespace Dialog
}  // namespace RZ
