// The tries of a walk, by state and cost: the highest count tried at each position, as spans of
// positions at a level or rising count.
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

std::size_t WalkMemo::bytes() const {
  // A hash entry takes its key and value and a few pointers; a map of spans is counted by its
  // first span.
  const std::size_t entry = 4 * sizeof(void*);
  return std::size_t(states.size()) * (sizeof(State) + entry) + pool.capacity() * sizeof(Tries) +
         spans.capacity() * (sizeof(std::map<int, Span>) + sizeof(Span) + entry) +
         std::size_t(ids.size()) * (sizeof(QPair<int, const DfaNode*>) + entry) + scoped.capacity() * sizeof(State);
}

int WalkMemo::leaveConcept(int concepts) const { return concepts > 0 ? outer.at(concepts - 1) : 0; }

bool WalkMemo::tried(const State& state, int position, float cost, int count) {
  if (wasTried(state, position, cost, count)) return true;
  auto found = states.find(state);
  if (found == states.end()) {
    states.insert(state, xNewTries(cost, position, count));
    if (!scopes.empty()) scoped.push_back(state);
    return false;
  }
  int index = found.value();
  while (pool[std::size_t(index)].cost != cost && pool[std::size_t(index)].next >= 0) index = pool[std::size_t(index)].next;
  if (pool[std::size_t(index)].cost == cost) {
    xRaise(index, position, count);
  } else {
    const int added = xNewTries(cost, position, count);
    pool[std::size_t(index)].next = added;
  }
  return false;
}

int WalkMemo::xNewTries(float cost, int position, int count) {
  pool.push_back(Tries{cost, -1, position, Span{position, count, false}, -1});
  return int(pool.size()) - 1;
}

bool WalkMemo::wasTried(const State& state, int position, float cost, int count) const {
  const auto found = states.constFind(state);
  if (found == states.constEnd()) return false;
  int first;
  Span span;
  for (int index = found.value(); index >= 0; index = pool[std::size_t(index)].next) {
    const Tries& tries = pool[std::size_t(index)];
    if (tries.cost <= cost && spanOf(tries, position, first, span) && countAt(span, position) >= count) return true;
  }
  return false;
}

int WalkMemo::triedThrough(const State& state, int position, float cost, int count, int step) const {
  const auto found = states.constFind(state);
  if (found == states.constEnd()) return position - step;
  int at = position;  // the first position of the run not known to be tried
  for (;;) {
    int reach = at - step;
    int first;
    Span span;
    for (int index = found.value(); index >= 0; index = pool[std::size_t(index)].next) {
      const Tries& tries = pool[std::size_t(index)];
      if (tries.cost > cost || !spanOf(tries, at, first, span) || countAt(span, at) < count + (at - position)) continue;
      // A rising count stays at or above the run's all along the span; a level one stays so
      // down the span, and up it until the run's count passes it.
      if (step < 0) {
        reach = std::min(reach, first);
      } else {
        reach = std::max(reach, span.rising ? span.last : std::min(span.last, position + span.count - count));
      }
    }
    if (reach == at - step) return reach;
    at = reach + step;
  }
}

int WalkMemo::countAt(const Span& span, int position) { return span.rising ? span.count + position : span.count; }

bool WalkMemo::xJoined(int first, Span& span, int next, const Span& after) {
  // Two spans of single positions make a level or a rising one; otherwise the count of one that
  // is longer has to fit the other at both of its ends (counts of either kind move by 0 or 1 per
  // position, so two that agree at two positions agree all along).
  Span joined = first < span.last ? span : after;
  if (first == span.last && next == after.last) {
    const int before = countAt(span, first);
    const int then = countAt(after, next);
    if (then != before && then != before + 1) return false;
    joined = then == before ? Span{0, before, false} : Span{0, before - first, true};
  }
  auto fits = [&](int from, const Span& part) {
    return countAt(joined, from) == countAt(part, from) && countAt(joined, part.last) == countAt(part, part.last);
  };
  if (!fits(first, span) || !fits(next, after)) return false;
  joined.last = after.last;
  span = joined;
  return true;
}

bool WalkMemo::spanOf(const Tries& tries, int position, int& first, Span& span) const {
  if (tries.more < 0) {
    first = tries.first;
    span = tries.span;
    return first <= position && position <= span.last;
  }
  const std::map<int, Span>& all = spans[std::size_t(tries.more)];
  auto after = all.upper_bound(position);
  if (after == all.begin() || std::prev(after)->second.last < position) return false;
  first = std::prev(after)->first;
  span = std::prev(after)->second;
  return true;
}

void WalkMemo::xRaise(int index, int position, int count) {
  Tries& tries = pool[std::size_t(index)];
  Span alone{position, count, false};
  if (tries.more < 0) {
    if (position == tries.span.last + 1 && xJoined(tries.first, tries.span, position, alone)) return;
    if (position == tries.first - 1 && xJoined(position, alone, tries.first, tries.span)) {
      tries.first = position;
      tries.span = alone;
      return;
    }
    tries.more = int(spans.size());
    spans.push_back({{tries.first, tries.span}});
  }
  std::map<int, Span>& all = spans[std::size_t(tries.more)];
  auto after = all.upper_bound(position);
  if (after != all.begin() && std::prev(after)->second.last >= position) {  // cut the position out of its span
    auto holding = std::prev(after);
    const Span whole = holding->second;
    if (holding->first < position) {
      holding->second.last = position - 1;
    } else {
      all.erase(holding);
    }
    if (whole.last > position) all.emplace(position + 1, Span{whole.last, whole.count, whole.rising});
  }
  auto at = all.emplace(position, alone).first;
  auto next = std::next(at);
  if (next != all.end() && next->first == position + 1 && xJoined(at->first, at->second, next->first, next->second))
    all.erase(next);
  if (at == all.begin()) return;
  auto before = std::prev(at);
  if (before->second.last == position - 1 && xJoined(before->first, before->second, at->first, at->second)) all.erase(at);
}

}  // namespace Dialog
}  // namespace RZ
