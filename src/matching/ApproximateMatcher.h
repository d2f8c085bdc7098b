// The edit-distance matcher: every rule of the automaton is scored by a weighted edit distance
// between the utterance's words and the element sequences of the automaton's paths (a pattern
// element skipped, an input word skipped, a word taken by an element it does not match). Each
// node keeps one column of a dynamic-programming table, one match path per number of input
// words used. A terminal node whose last cell has a low enough cost per counted element files its
// rules.
//
// Nodes are visited once each in topological order (a node after every node that leads to it;
// self-loops, extended once per visit, are the only cycles a pattern makes), so that nothing
// reaches a column after its node is visited: a pattern whose ways meet after different numbers
// of elements (`[a "b c"] d`) loses no way. Which path a cell keeps on an equal cost is the
// breadth-first reading's: at its visit a node takes what its links bring in breadth-first order
// of their sources (then link order), the first to give a cost keeping it, and extends itself
// over its self-loops before it takes what the sources a breadth-first visit meets after the node
// bring (those cells are then taken over the self-loops once); terminals file their rules in
// breadth-first order once every node is visited. A column is kept until every node it leads to
// has taken it.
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

#include <QList>
#include <vector>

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
  /// A link the walk extends a column along (an element, an active target), with its ends
  /// numbered in breadth-first order.
  struct Step {
    int source;
    int target;
    const DfaLink* link;
  };
  /// A terminal's last cell low enough to file, waiting for the filing in breadth-first order.
  struct Finished {
    int node;
    MatchPath cell;
    float score;
  };

  /// Numbers the nodes breadth first, lists the links the walk follows, per source and per
  /// target, and orders the nodes topologically.
  void xPlan();
  /// Finds, per node, the cost from which a cell of its column is dropped.
  void xFindBounds();
  /// The fewest and most elements counted at each node the walk reaches, and, per node entered
  /// by a resetting link, the fewest counted at the sources of those links (-1: none).
  std::vector<Counts> xCountElements(std::vector<int>& resetSources) const;
  /// The cost from which a cell that has counted `count` elements at a terminal is never filed.
  float xCostBound(int count) const;
  /// The root's column: cell i has skipped the first i words.
  void xInitialColumn(AlignmentColumn& column) const;
  /// Builds the node's column from the columns of the nodes leading to it, extends it over its
  /// self-loops and keeps its last cell when it may be filed; the column is kept while a node it
  /// leads to has not taken it, and the sources' columns are dropped once taken by all.
  void xVisit(int node);
  /// Relaxes the column with the source column of arrival `arrival` (an index in `arrivals`),
  /// noting the cells changed in `changed` when given, and drops the source's column once every
  /// node it leads to has taken it.
  void xTakeArrival(int arrival, AlignmentColumn& column, std::vector<int>* changed = nullptr);
  /// Extends the node's column over each of its self-loops in link order, each from the column
  /// as the loops before it left it: from every cell, or, when `only` is given, from the cells it
  /// lists, noting there the cells changed.
  void xExtendSelfLoops(int node, AlignmentColumn& column, std::vector<int>* only);
  /// A column slot, empty, to build a node's column in.
  int xTakeSlot();
  /// Drops the node's column, if it has one, and frees its slot.
  void xDropColumn(int node);
  /// Relaxes the target column with the source column taken one link further; cells from
  /// `bound` on are not kept. The indexes of the cells changed are appended to `changed` when
  /// given.
  void xExtendColumn(const AlignmentColumn& source, AlignmentColumn& target, const DfaLink& link, float bound,
                     std::vector<int>* changed = nullptr);
  /// Makes the target's cell `index` the source cell plus the step when that is cheaper and below
  /// `bound`; true when it did. The source may be a cell of the target.
  bool xRelaxCell(const MatchPath& source, AlignmentColumn& target, int index, const DfaLink& link, float cost,
                  const AlignmentStep& step, bool counted, float bound);
  /// Keeps the node's cell for filing when its cost per counted element is low enough.
  void xTestFinal(int node, const MatchPath& cell);
  /// Files the kept cells, in breadth-first order of their nodes.
  void xFileFinished();

  QList<DlgElement*> input;        // the utterance's words
  int wordCount;                   // their number (n)
  std::vector<DfaNode*> nodes;     // every node reached from the root, in breadth-first order
  std::vector<Step> steps;         // the links followed, self-loops too, grouped by source in
                                   // breadth-first order, each source's in link order
  std::vector<int> firstStep;      // per node, where its links start in `steps`; one more entry
  std::vector<int> arrivals;       // indexes in `steps` of the links into each node but
                                   // self-loops, grouped by target, sources in breadth-first order
  std::vector<int> firstArrival;   // per node, where its arrivals start; one more entry
  std::vector<int> order;          // the nodes, each after every node that leads to it
  std::vector<float> bounds;       // per node, the cost from which a cell is dropped (infinite:
                                   // every cell is kept)
  std::vector<int> slotOf;         // per node, its column's slot in `columns`; -1 for none
  std::vector<int> pending;        // per node, the links from it not yet taken by their targets
  std::vector<AlignmentColumn> columns;  // the columns of nodes visited and not yet taken by all
                                         // their targets, and the one being built
  std::vector<int> freeSlots;      // slots of `columns` free to reuse
  std::vector<Finished> finished;  // cells to file after the walk
  float threshold;                 // similarity a candidate must exceed
  boost::shared_ptr<MatchingResult> result;  // the result being filled
};

}  // namespace Dialog
}  // namespace RZ
