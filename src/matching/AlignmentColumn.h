// One column of the edit-distance table: the cells of one automaton node, cell i standing for the
// state in which the first i input words are used. A column holds one run of cells; a cell before
// the run, past it, or held but never reached is unreached, which the matcher reads as an
// infinite cost. So a node whose cheap cells are few keeps only those, however long the
// utterance.
#pragma once

#include "matching/MatchPath.h"

#include <utility>
#include <vector>

namespace RZ {
namespace Dialog {

class AlignmentColumn {
public:
  /// No cell.
  AlignmentColumn();

  /// Drops every cell; the storage is kept for the next cells.
  void clear();
  /// True when no cell is held.
  bool isEmpty() const;
  /// The index of the first cell held; 0 when empty.
  int first() const;
  /// One past the index of the last cell held; 0 when empty.
  int end() const;
  /// Cell i when it is held and reached (cost not negative); null otherwise. The pointer lasts
  /// until the column next grows.
  const MatchPath* reached(int i) const;
  /// Cell i, held from now on: the run grows to take it in, with unreached cells between.
  MatchPath& cell(int i);
  /// The indexes [first, end) of the reached cells that cost less than `bound`: from the first
  /// such cell to the last one (cells between them may cost more); first == end when there is
  /// none. After the first call since the column last changed, each call takes a time
  /// logarithmic in the column's length.
  std::pair<int, int> cheaperThan(float bound) const;

private:
  /// Builds `lowestUpTo` and `lowestFrom` for the cells held now.
  void xSortCosts() const;

  int offset;                   // index of cells[0]
  std::vector<MatchPath> cells;  // the run of cells held, from `offset` on
  mutable std::vector<float> lowestUpTo;  // per held cell, the lowest cost of the reached cells up
                                          // to it (infinite for none); empty until asked for and
                                          // after every change
  mutable std::vector<float> lowestFrom;  // the same from each held cell to the last
};

}  // namespace Dialog
}  // namespace RZ
