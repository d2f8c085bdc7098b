// One step of a match path: how a pattern element and the input met (an element skipped, an input
// word skipped, a word taken by an element it does not match, or a match), with the text involved
// and the cost the step added. Steps make the alignment text of a matching result.
#pragma once

#include <QString>

namespace RZ {
namespace Dialog {

class DlgElement;

/// Operation codes of an alignment step.
namespace AlignmentOp {
const int Ins = 0;    // a pattern element was skipped
const int Del = 1;    // an input word was skipped
const int Sub = 2;    // an input word was taken by an element it does not match
const int Match = 3;  // the element took the word
}  // namespace AlignmentOp

class AlignmentStep {
public:
  /// A match step without element, text or cost.
  AlignmentStep();
  AlignmentStep(int op, DlgElement* element, const QString& text, float cost);

  /// "INS e", "DEL text", "SUB text, e" or "MATCH text, e", then the cost with one decimal in
  /// brackets: "MATCH hello, hello (0.0)".
  QString toString() const;
  /// What the step hands to a capture: the input word the step took or skipped, as said; "" for
  /// a skipped element (the user said nothing there), without element, or for a dynamic concept.
  QString inputText() const;

  // The pointers first, then the two four-byte fields together: a long walk holds a step per word
  // of each of its paths, and this order makes a step 24 bytes instead of 32.
  DlgElement* element;  // the pattern element; null for the approximate matcher's first column
  QString text;         // the input word's text, or what the element captured
  int op;               // an AlignmentOp code
  float cost;           // what the step added to the path's cost
};

}  // namespace Dialog
}  // namespace RZ
