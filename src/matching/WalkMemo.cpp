// The tries of a walk, by state and cost, as spans of positions at a level or rising count.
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
  scopes.clear();
  scoped.clear();
}

void WalkMemo::openScope() { scopes.push_back(Scope{pool.size(), spans.size(), scoped.size()}); }

void WalkMemo::closeScope() {
  // Within the scope only states first tried in it were tried: their Tries, and the spans of
  // those, are the ones appended since it began, and no Tries from before points at them.
  const Scope scope = scopes.back();
  scopes.pop_back();
  for (std::size_t index = scope.states; index < scoped.size(); ++index) states.remove(scoped[index]);
  scoped.resize(scope.states);
  pool.resize(scope.pool);
  spans.resize(scope.spans);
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
    if (!scopes.empty()) scoped.push_back(state);
  } else {
    xRemember(found.value(), position, cost, count);
  }
  return false;
}

void WalkMemo::xRemember(int index, int position, float cost, int count) {
  int lone = -1;  // a lone try of this cost next to the position, whose count rises to this one
  for (;; index = pool[std::size_t(index)].next) {
    const Tries& tries = pool[std::size_t(index)];
    if (tries.cost == cost && countAt(tries, position) == count) {
      add(index, position);
      return;
    }
    const int step = position - tries.first;
    if (tries.cost == cost && !tries.rising && tries.more < 0 && tries.first == tries.last &&
        (step == 1 || step == -1) && count - tries.count == step)
      lone = index;
    if (tries.next < 0) break;
  }
  if (lone >= 0) {
    Tries& tries = pool[std::size_t(lone)];
    tries.rising = true;
    tries.count -= tries.first;
    add(lone, position);
    return;
  }
  const int added = xNewTries(cost, count, position);
  pool[std::size_t(index)].next = added;
}

int WalkMemo::xNewTries(float cost, int count, int position) {
  pool.push_back(Tries{cost, count, false, -1, position, position, -1});
  return int(pool.size()) - 1;
}

bool WalkMemo::wasTried(const State& state, int position, float cost, int count) const {
  const auto found = states.constFind(state);
  if (found == states.constEnd()) return false;
  int first, last;
  for (int index = found.value(); index >= 0; index = pool[std::size_t(index)].next) {
    const Tries& tries = pool[std::size_t(index)];
    if (tries.cost <= cost && countAt(tries, position) >= count && spanOf(tries, position, first, last)) return true;
  }
  return false;
}

int WalkMemo::triedThrough(const State& state, int position, float cost, int count, int step) const {
  const auto found = states.constFind(state);
  if (found == states.constEnd()) return position - step;
  int at = position;  // the first position of the run not known to be tried
  for (;;) {
    int reach = at - step;
    int first, last;
    for (int index = found.value(); index >= 0; index = pool[std::size_t(index)].next) {
      const Tries& tries = pool[std::size_t(index)];
      if (tries.cost > cost || countAt(tries, at) < count + (at - position) || !spanOf(tries, at, first, last))
        continue;
      // A rising count stays at or above the run's all along the span; a level one stays so
      // down the span, and up it until the run's count passes it.
      if (step < 0) {
        reach = std::min(reach, first);
      } else {
        reach = std::max(reach, tries.rising ? last : std::min(last, position + tries.count - count));
      }
    }
    if (reach == at - step) return reach;
    at = reach + step;
  }
}

int WalkMemo::countAt(const Tries& tries, int position) { return tries.rising ? tries.count + position : tries.count; }

bool WalkMemo::spanOf(const Tries& tries, int position, int& first, int& last) const {
  if (tries.more < 0) {
    first = tries.first;
    last = tries.last;
    return first <= position && position <= last;
  }
  const std::map<int, int>& all = spans[std::size_t(tries.more)];
  auto after = all.upper_bound(position);
  if (after == all.begin() || std::prev(after)->second < position) return false;
  first = std::prev(after)->first;
  last = std::prev(after)->second;
  return true;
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
