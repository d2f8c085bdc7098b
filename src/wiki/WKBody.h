// The page body, at the bottom of the walk's stack: its words make sentences, cut at each full
// stop, which go to the reader's sentence list. Words after the last full stop make no sentence.
#pragma once

#include "wiki/WKElement.h"

#include <QStringList>

namespace RZ {
namespace Dialog {

class WKContext;

class WKBody : public WKElement {
public:
  /// A body filling `sentences` and counting its words in `context` (both outlive the body).
  WKBody(QStringList* sentences, WKContext& context);

  /// A word joins the current sentence followed by a blank and is counted; "." ends the sentence
  /// (appended even when empty).
  void eatWord(const QString& word) override;
  /// Drops the element.
  void eat(const boost::shared_ptr<WKElement>& element) override;

private:
  QString current;         // the sentence being built
  QStringList* sentences;  // the reader's sentence list
  WKContext& context;      // counts the words
};

}  // namespace Dialog
}  // namespace RZ
