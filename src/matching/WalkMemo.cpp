// The tries of a walk, by state and (cost, count), as spans of positions.
#include "matching/WalkMemo.h"

namespace RZ {
namespace Dialog {

bool WalkMemo::State::operator==(const State& other) const {
  return node == other.node && call == other.call && textLength == other.textLength &&
         atConcept == other.atConcept && afterSlot == other.afterSlot && exact == other.exact &&
         priority == other.priority && context == other.context;
}

uint qHash(const WalkMemo::State& state, uint seed) {
  const uint flags = uint(state.atConcept) | uint(state.afterSlot) << 1 | uint(state.exact) << 2 |
                     uint(state.priority) << 3;
  seed = ::qHash(state.node, seed) ^ ::qHash(state.call, seed * 31 + 7);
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
  if (wasTried(state, position, cost, count)) return true;
  QVector<Tries>& all = states[state];
  Tries* same = nullptr;
  for (Tries& tries : all) {
    if (tries.cost == cost && tries.count == count) same = &tries;
  }
  if (!same) {
    all.append(Tries{cost, count, {}});
    same = &all.last();
  }
  same->add(position);
  return false;
}

bool WalkMemo::wasTried(const State& state, int position, float cost, int count) const {
  const auto found = states.constFind(state);
  if (found == states.constEnd()) return false;
  for (const Tries& tries : found.value()) {
    if (tries.cost <= cost && tries.count >= count && tries.has(position)) return true;
  }
  return false;
}

bool WalkMemo::Tries::has(int position) const {
  auto after = spans.upper_bound(position);
  return after != spans.begin() && std::prev(after)->second >= position;
}

void WalkMemo::Tries::add(int position) {
  auto after = spans.upper_bound(position);
  const bool joinsAfter = after != spans.end() && after->first == position + 1;
  if (after != spans.begin() && std::prev(after)->second == position - 1) {
    auto before = std::prev(after);
    before->second = joinsAfter ? after->second : position;
    if (joinsAfter) spans.erase(after);
    return;
  }
  const int last = joinsAfter ? after->second : position;
  if (joinsAfter) spans.erase(after);
  spans.emplace(position, last);
}

}  // namespace Dialog
}  // namespace RZ
