// Two ways of walking one match that file the same result, neither of them the cheaper on every
// script, with nothing known beforehand to tell which: on some scripts one is a hundred times
// dearer than the other. The way chosen walks alone first; a walk that grows with its input and
// its script is over before it has taken the steps it walks alone (which the walk may measure as
// it goes) and pays nothing for the other way. Past them, and once the walk has met what the
// other way walks otherwise, the other way joins and the two take turns of equal time, each with
// its own memory and result, until one is over: it answers.
// Such a walk costs about twice the cheaper way alone past the steps alone; a turn lasts up to a
// millisecond or two, so that each way finds its data in the caches most of the time. The way that joined,
// going to wait holding more than twice the chosen one's memory, gives up what it can make again,
// so that it holds little more than what it cannot; holding still more than four times the chosen
// one's, it walks an eighth of the time, so that a way which may not answer holds a few times
// what the answering way needs rather than ten times.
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
    std::function<void()> shed;              // gives up what the way holds and can make again when needed
  };

  /// Walks the `chosen` way alone for the steps `alone` answers (every step when negative), asked
  /// with the steps walked alone so far, first 0, then again each time the way has walked what it
  /// answered; then on, a turn at a time, until `differs` answers true (what it has met so far the
  /// other way would walk otherwise); then has `join` make the other way, set up from the start
  /// of the match, and walks both in turns. Answers true when the other way finished first, its
  /// result the answer; false when the chosen way did.
  static bool walk(const Way& chosen, const std::function<qint64(qint64 walked)>& alone,
                   const std::function<bool()>& differs, const std::function<Way()>& join);
  /// Sets the bytes the other way may hold waiting whatever the chosen one holds (4 MB unless
  /// set; 0 has it shed whenever it holds more than twice the chosen one's, and walk an eighth of
  /// the time whenever it holds more than four times), for every walk of the process from now on.
  static void setFreeBytes(std::size_t bytes);
  /// The bytes the other way may hold waiting whatever the chosen one holds.
  static std::size_t getFreeBytes();

private:
  /// Has the way that has just walked its turn, `waiting`, shed what it can make again when it
  /// holds more than `bound` and twice what `walking`, whose turn comes, holds; `bound` then
  /// becomes twice what it still holds (at least a floor), so that a way that keeps most of its
  /// memory is not asked again before that has doubled.
  static void xShedIfHungry(const Way& waiting, const Way& walking, std::size_t& bound);
  /// True when the way that has just walked its turn, `waiting`, holds more than the free bytes
  /// and four times what `walking`, whose turn comes, holds.
  static bool xHoldsMuchMore(const Way& waiting, const Way& walking);
};

}  // namespace Dialog
}  // namespace RZ
