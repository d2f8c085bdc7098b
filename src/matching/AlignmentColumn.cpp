// The run of cells of an edit-distance column, grown at either end on demand.
#include "matching/AlignmentColumn.h"

namespace RZ {
namespace Dialog {

AlignmentColumn::AlignmentColumn() : offset(0) {}

bool AlignmentColumn::isEmpty() const { return cells.empty(); }

int AlignmentColumn::first() const { return offset; }

int AlignmentColumn::end() const { return offset + int(cells.size()); }

const MatchPath* AlignmentColumn::reached(int i) const {
  if (i < offset || i >= end()) return nullptr;
  const MatchPath& held = cells[std::size_t(i - offset)];
  return held.cost < 0 ? nullptr : &held;
}

MatchPath& AlignmentColumn::cell(int i) {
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

}  // namespace Dialog
}  // namespace RZ
