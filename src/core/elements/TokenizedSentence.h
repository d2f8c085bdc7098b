// A text cut into word elements: the normalised text and its tokens in order. The elements
// belong to the element manager; the record only points at them.
#pragma once

#include <QList>
#include <QString>

namespace RZ {
namespace Dialog {

class DlgElement;

class TokenizedSentence {
public:
  /// True when there is no token.
  bool isEmpty() const;
  /// The number of tokens.
  int size() const;

  QList<DlgElement*> elements;  // the tokens in order; not owned; an element may occur twice
  QString text;                 // the normalised text; empty when it was empty
};

}  // namespace Dialog
}  // namespace RZ
