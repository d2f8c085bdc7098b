// The run of cells of an edit-distance column, grown at either end on demand.
#include "matching/AlignmentColumn.h"

#include <algorithm>
#include <limits>

namespace RZ {
namespace Dialog {

AlignmentColumn::AlignmentColumn() : offset(0) {}

void AlignmentColumn::clear() {
  offset = 0;
  cells.clear();
  lowestUpTo.clear();
  lowestFrom.clear();
}

bool AlignmentColumn::isEmpty() const { return cells.empty(); }

int AlignmentColumn::first() const { return offset; }

int AlignmentColumn::end() const { return offset + int(cells.size()); }

const MatchPath* AlignmentColumn::reached(int i) const {
  if (i < offset || i >= end()) return nullptr;
  const MatchPath& held = cells[std::size_t(i - offset)];
  return held.cost < 0 ? nullptr : &held;
}

// Both caches are emptied on every call, whether or not the cell is already held, since the caller
// may change a cost through the returned reference. With cells 5 to 7 held, cell(2) inserts three
// default cells in front and sets offset to 2.
MatchPath& AlignmentColumn::cell(int i) {
  lowestUpTo.clear();
  lowestFrom.clear();
  if (cells.empty()) {
    offset = i;
    cells.resize(1);
  } else if (i < offset) {
    cells.insert(cells.begin(), std::size_t(offset - i), MatchPath());
    offset = i;
  } else if (i >= end()) {
    cells.resize(std::size_t(i - offset + 1));
  }
  return cells[std::size_t(i - offset)];
}

std::pair<int, int> AlignmentColumn::cheaperThan(float bound) const {
  if (cells.empty()) return {0, 0};
  // An empty cache means the column has changed since the caches were last built.
  if (lowestUpTo.empty()) xSortCosts();
  // lowestUpTo never rises and lowestFrom never falls along the column.
  const auto first = std::partition_point(lowestUpTo.begin(), lowestUpTo.end(), [&](float cost) { return !(cost < bound); });
  const auto last = std::partition_point(lowestFrom.begin(), lowestFrom.end(), [&](float cost) { return cost < bound; });
  const int from = offset + int(first - lowestUpTo.begin());
  const int to = offset + int(last - lowestFrom.begin());
  // With no cheap cell, from lands at end() and to at offset, so the empty pair is returned.
  return from < to ? std::make_pair(from, to) : std::make_pair(0, 0);
}

void AlignmentColumn::xSortCosts() const {
  const float none = std::numeric_limits<float>::infinity();
  const std::size_t size = cells.size();
  lowestUpTo.assign(size, none);
  lowestFrom.assign(size, none);
  float lowest = none;
  for (std::size_t i = 0; i < size; ++i) {
    // A negative cost is an unreached cell and leaves the running minimum as it was.
    if (cells[i].cost >= 0) lowest = std::min(lowest, cells[i].cost);
    lowestUpTo[i] = lowest;
  }
  lowest = none;
  for (std::size_t i = size; i-- > 0;) {
    if (cells[i].cost >= 0) lowest = std::min(lowest, cells[i].cost);
    lowestFrom[i] = lowest;
  }
}

}  // namespace Dialog
}  // namespace RZ
