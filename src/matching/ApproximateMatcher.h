// The edit-distance matcher: every rule of the automaton is scored by a weighted edit distance
// between the utterance's words and the element sequences of the automaton's paths (a pattern
// element skipped, an input word skipped, a word taken by an element it does not match). Each
// node keeps one column of a dynamic-programming table, one match path per number of input
// words used. Nodes are visited once each in topological order (a node after every node that
// leads to it; self-loops, extended once per visit, are the only cycles a pattern makes), so a
// column is complete when its node is visited and tested as final, and is dropped right after.
// A terminal node whose last cell has a low enough cost per counted element files its rules.
//
// Work and memory stay proportional to the cells that can still matter. Costs only grow along
// a path, except over an element that resets them (see resetsCost), and a path counts no more
// elements at a terminal than the longest way from the root to it; so at each node a cell whose
// cost reaches (1 - threshold) times the longest such count among the terminals still reachable
// from it can never be filed, nor win a cell against one that can, and is not kept. A reset makes
// the cost the count + 2, whatever it was: when the least cost a reset can give (the fewest
// elements counted before it, + 2) is under its target's bound, the target and every node that
// reaches the reset keep every cell (a deletion at the target carries a cell's count, not its
// cost, past the reset); a reset that cannot (a concept ending every rule it is in) bounds nothing.
#pragma once

#include "matching/AlignmentColumn.h"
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
  /// True for an element that costs nothing to skip yet takes no empty text (a concept): a cell
  /// reached over it costs its predecessor's count + 2, whatever the predecessor cost.
  static bool resetsCost(DlgElement* element);

  /// Process-wide costs (defaults 1.0, 1.0, 1.0 and 0.0).
  static void setDeletionCost(float cost);
  static void setInsertionCost(float cost);
  static void setSubstitutionCost(float cost);
  static void setWildcardCost(float cost);

private:
  /// The fewest and most elements a path from the root counts at a node.
  struct Counts;

  /// Finds, per node, the cost from which a cell of its column is dropped; `order` lists the
  /// nodes, each after every node it leads to.
  void xFindBounds(const QList<DfaNode*>& order);
  /// The fewest and most elements counted at each node the visit reaches, and, per node entered
  /// by a resetting link, the fewest counted at the sources of those links; `order` as above.
  QHash<const DfaNode*, Counts> xCountElements(const QList<DfaNode*>& order,
                                               QHash<const DfaNode*, int>& resetSources) const;
  /// The cost from which a cell that has counted `count` elements at a terminal is never filed.
  float xCostBound(int count) const;
  /// The cost from which a cell of the target's column is dropped; infinite where all are kept.
  float xBound(const DfaNode* target) const;
  /// The root's column: cell i has skipped the first i words.
  void xInitialColumn();
  /// Extends the node's column over its self-loops, tests its last cell, then extends it along
  /// every other active link; the node's column is dropped.
  void xVisit(DfaNode* node);
  /// Relaxes the target column with the source column taken one link further. Over a link back to
  /// its own node (`inPlace`), only the steps that take an input word: an insertion there would
  /// leave a cell where it was, having taken nothing.
  void xExtendColumn(const AlignmentColumn& source, AlignmentColumn& target, const DfaLink& link, bool inPlace);
  /// Makes the target's cell `index` the source cell plus the step when that is cheaper and below
  /// `bound`; true when it did. The source may be a cell of the target.
  bool xRelaxCell(const MatchPath& source, AlignmentColumn& target, int index, const DfaLink& link, float cost,
                  const AlignmentStep& step, bool counted, float bound);
  /// Files the node's rules when the cell's cost per counted element is low enough.
  void xTestFinal(DfaNode* node, const MatchPath& cell);

  QList<DlgElement*> input;                // the utterance's words
  int wordCount;                           // their number (n)
  QHash<DfaNode*, AlignmentColumn> table;  // column of each node reached and not yet visited
  QHash<const DfaNode*, float> bounds;     // per node, the cost from which a cell is dropped;
                                           // none: every cell is kept
  float threshold;                         // similarity a candidate must exceed
  boost::shared_ptr<MatchingResult> result;  // the result being filled
};

}  // namespace Dialog
}  // namespace RZ
