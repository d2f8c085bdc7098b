// Two ways of walking one match that file the same result, neither of them the cheaper on every
// script, with nothing known beforehand to tell which: on some scripts one is a hundred times
// dearer than the other. The way chosen walks alone first; a walk that grows with its input is
// over before it has taken the steps it walks alone and pays nothing for the other way. Past them,
// and once the walk has met what the other way walks otherwise, the other way joins and the two
// take turns of equal time, each with its own memory and result, until one is over: it answers.
// A way holding more than twice the other's memory waits, unless it has walked less than half
// the other's time, so that the way left waiting holds about what the one that answers needed
// at most. Such a walk costs about twice the cheaper way alone past the steps alone, three times
// at most where the dearer way in time is the leaner in memory.
#pragma once

#include <QtGlobal>
#include <cstddef>
#include <functional>

namespace RZ {
namespace Dialog {

class WalkTurns {
public:
  /// One way of walking the match.
  struct Way {
    std::function<bool(qint64 steps)> walk;  // walks on for at most that many steps; true once over
    std::function<std::size_t()> held;       // about the bytes the way holds now
  };

  /// Walks the `chosen` way alone for `alone` steps (every step when negative), then on, a turn at
  /// a time, until `differs` answers true (what it has met so far the other way would walk
  /// otherwise); then has `join` make the other way, set up from the start of the match, and
  /// walks both in turns. Answers true when the other way finished first, its result the answer;
  /// false when the chosen way did.
  static bool walk(const Way& chosen, qint64 alone, const std::function<bool()>& differs,
                   const std::function<Way()>& join);
};

}  // namespace Dialog
}  // namespace RZ
