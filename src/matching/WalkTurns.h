// Two ways of walking one match that file the same result, neither of them the cheaper on every
// script, with nothing known beforehand to tell which: on some scripts one is a hundred times
// dearer than the other. The way chosen walks alone first; a walk that grows with its input is
// over before it has taken the steps it walks alone and pays nothing for the other way. Past them,
// and once the walk has met what the other way walks otherwise, the other way joins and the two
// take turns of equal time, each with its own memory and result, until one is over: it answers.
// Such a walk costs about twice the cheaper way alone past the steps alone, and the way left
// waiting holds what it gathered in as long as the one that answers took.
#pragma once

#include <QtGlobal>
#include <functional>

namespace RZ {
namespace Dialog {

class WalkTurns {
public:
  /// One way's walk: walks on for at most that many steps and answers true once it is over.
  using Walk = std::function<bool(qint64 steps)>;

  /// Walks the `chosen` way alone for `alone` steps (every step when negative), then on, a turn at
  /// a time, until `differs` answers true (what it has met so far the other way would walk
  /// otherwise); then has `join` make the other way's walk, set up from the start of the match,
  /// and walks both in turns. Answers true when the other way finished first, its result the
  /// answer; false when the chosen way did.
  static bool walk(const Walk& chosen, qint64 alone, const std::function<bool()>& differs,
                   const std::function<Walk()>& join);
};

}  // namespace Dialog
}  // namespace RZ
