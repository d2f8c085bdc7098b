// The tries of a walk at its current position, by state.
#include "matching/WalkMemo.h"

namespace RZ {
namespace Dialog {

bool WalkMemo::State::operator==(const State& other) const {
  return node == other.node && concepts == other.concepts && textLength == other.textLength &&
         atConcept == other.atConcept && afterSlot == other.afterSlot && exact == other.exact &&
         priority == other.priority && context == other.context;
}

uint qHash(const WalkMemo::State& state, uint seed) {
  const uint flags = uint(state.atConcept) | uint(state.afterSlot) << 1 | uint(state.exact) << 2 |
                     uint(state.priority) << 3;
  seed = ::qHash(state.node, seed) ^ ::qHash(state.concepts, seed * 31 + 7);
  seed = ::qHash(state.textLength, seed) ^ ::qHash(flags, seed * 17 + 3);
  return state.context.isEmpty() ? seed : ::qHash(state.context, seed);
}

void WalkMemo::clear() {
  states.clear();
  ids.clear();
  outer.clear();
}

int WalkMemo::enterConcept(int concepts, const DfaNode* returnNode) {
  const QPair<int, const DfaNode*> key(concepts, returnNode);
  auto found = ids.constFind(key);
  if (found != ids.constEnd()) return found.value();
  outer.append(concepts);
  ids.insert(key, outer.size());
  return outer.size();
}

int WalkMemo::leaveConcept(int concepts) const { return concepts > 0 ? outer.at(concepts - 1) : 0; }

bool WalkMemo::tried(const State& state, int position, float cost, int count) {
  QVector<Try>& all = states[state];
  Try* earlier = nullptr;  // a try at an earlier position, whose place the new one takes
  for (Try& one : all) {
    if (one.position != position) {
      earlier = &one;
    } else if (one.cost <= cost && one.count >= count) {
      return true;
    }
  }
  if (earlier) {
    *earlier = Try{cost, count, position};
  } else {
    all.append(Try{cost, count, position});
  }
  return false;
}

}  // namespace Dialog
}  // namespace RZ
