// The edit-distance matcher: every rule of the automaton is scored by a weighted edit distance
// between the utterance's words and the element sequences of the automaton's paths (a pattern
// element skipped, an input word skipped, a word taken by an element it does not match). Each
// node keeps one column of a dynamic-programming table, one match path per number of input
// words used. Nodes are visited once each in topological order (a node after every node that
// leads to it; self-loops, extended once per visit, are the only cycles a pattern makes), so a
// column is complete when its node is visited and tested as final. A terminal node whose last
// cell has a low enough cost per counted element files its rules.
#pragma once

#include "matching/Matcher.h"

#include <QHash>
#include <QList>

namespace RZ {
namespace Dialog {

class DfaLink;
class DlgElement;

class ApproximateMatcher : public Matcher {
public:
  /// A matcher that files rules whose similarity (1 - cost / count) is above the threshold.
  ApproximateMatcher(const DFA& automaton, const boost::shared_ptr<RuleManager>& ruleManager, float threshold);
  ~ApproximateMatcher() override;

  /// Scores the rules against the sentence; an empty sentence gives an empty result.
  boost::shared_ptr<MatchingResult> match(const TokenizedSentence& sentence) override;

  /// The insertion cost when the element has an insertion weight, else 0.
  static float insertionCost(const DlgElement* element);
  /// The deletion cost when the word has a deletion weight, else 0.
  static float deletionCost(const DlgElement* word);
  /// The wildcard cost when either is an open slot; 0 when the element accepts the word's text;
  /// else the substitution cost.
  static float substitutionCost(DlgElement* element, const DlgElement* word);

  /// Process-wide costs (defaults 1.0, 1.0, 1.0 and 0.0).
  static void setDeletionCost(float cost);
  static void setInsertionCost(float cost);
  static void setSubstitutionCost(float cost);
  static void setWildcardCost(float cost);

private:
  using Column = QList<MatchPath>;

  /// The root's column: cell i has skipped the first i words.
  void xInitialColumn();
  /// Extends the node's column over its self-loops, tests its last cell, then extends it along
  /// every other active link.
  void xVisit(DfaNode* node);
  /// Relaxes the target column with the source column taken one link further.
  void xExtendColumn(const Column& source, Column& target, const DfaLink& link);
  /// Makes the target cell the source cell plus the step when that is cheaper.
  void xRelaxCell(const MatchPath& source, MatchPath& target, const DfaLink& link, float cost,
                  const AlignmentStep& step, bool counted);
  /// Files the node's rules when the cell's cost per counted element is low enough.
  void xTestFinal(DfaNode* node, const MatchPath& cell);

  QList<DlgElement*> input;         // the utterance's words
  int wordCount;                    // their number (n)
  QHash<DfaNode*, Column> table;    // column of n + 1 cells per node reached
  float threshold;                  // similarity a candidate must exceed
  boost::shared_ptr<MatchingResult> result;  // the result being filled
};

}  // namespace Dialog
}  // namespace RZ
