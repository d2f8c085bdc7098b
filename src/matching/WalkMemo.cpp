// The tries of a walk, by state and (cost, count), as spans of positions.
#include "matching/WalkMemo.h"

#include <algorithm>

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
  pool.clear();
  spans.clear();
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
  auto found = states.find(state);
  if (found == states.end()) {
    states.insert(state, xNewTries(cost, count, position));
    return false;
  }
  int index = found.value();
  for (;; index = pool[std::size_t(index)].next) {
    const Tries& tries = pool[std::size_t(index)];
    if (tries.cost == cost && tries.count == count) {
      add(index, position);
      return false;
    }
    if (tries.next < 0) break;
  }
  pool[std::size_t(index)].next = xNewTries(cost, count, position);
  return false;
}

int WalkMemo::xNewTries(float cost, int count, int position) {
  pool.push_back(Tries{cost, count, -1, position, position, -1});
  return int(pool.size()) - 1;
}

bool WalkMemo::wasTried(const State& state, int position, float cost, int count) const {
  const auto found = states.constFind(state);
  if (found == states.constEnd()) return false;
  for (int index = found.value(); index >= 0; index = pool[std::size_t(index)].next) {
    const Tries& tries = pool[std::size_t(index)];
    if (tries.cost <= cost && tries.count >= count && has(tries, position)) return true;
  }
  return false;
}

bool WalkMemo::has(const Tries& tries, int position) const {
  if (tries.more < 0) return tries.first <= position && position <= tries.last;
  const std::map<int, int>& all = spans[std::size_t(tries.more)];
  auto after = all.upper_bound(position);
  return after != all.begin() && std::prev(after)->second >= position;
}

void WalkMemo::add(int index, int position) {
  Tries& tries = pool[std::size_t(index)];
  if (tries.more < 0) {
    if (position >= tries.first - 1 && position <= tries.last + 1) {
      tries.first = std::min(tries.first, position);
      tries.last = std::max(tries.last, position);
      return;
    }
    tries.more = int(spans.size());
    spans.push_back({{tries.first, tries.last}});
  }
  std::map<int, int>& all = spans[std::size_t(tries.more)];
  auto after = all.upper_bound(position);
  const bool joinsAfter = after != all.end() && after->first == position + 1;
  if (after != all.begin() && std::prev(after)->second == position - 1) {
    auto before = std::prev(after);
    before->second = joinsAfter ? after->second : position;
    if (joinsAfter) all.erase(after);
    return;
  }
  const int last = joinsAfter ? after->second : position;
  if (joinsAfter) all.erase(after);
  all.emplace(position, last);
}

}  // namespace Dialog
}  // namespace RZ
