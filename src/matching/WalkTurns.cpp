// The turns of two walks, measured on the clock and by what each holds.
#include "matching/WalkTurns.h"

#include <QElapsedTimer>
#include <algorithm>
#include <limits>

namespace RZ {
namespace Dialog {

namespace {

/// The steps walked between two readings of the clock.
const qint64 turnSteps = 256;

/// The longest a turn lasts, in nanoseconds. A way that takes its turn finds much of what it had
/// in the caches gone: turns of a millisecond or two take about a tenth less than turns of a few
/// hundred steps.
const qint64 longestTurn = 2000000;

/// Memory the other way may hold waiting whatever the chosen one holds: below it, giving anything
/// up costs more than the few megabytes it frees.
std::size_t freeBytes = std::size_t(4) << 20;

/// How many times what the chosen way holds the other way may hold, once it has shed what it can
/// make again, before it walks less time than the chosen one.
const std::size_t hungerRatio = 4;

/// How many times a turn of the other way counts while it holds more than that: it then walks an
/// eighth of the time. Where the chosen way finishes, a way that gathers that much in its equal
/// time would hold a hundred megabytes or more, ten times the chosen way's; walking an eighth, it
/// holds about two or three times as much, and the match takes about as long as the chosen way
/// alone. Where it is the other way that finishes first, still holding more than four times the
/// chosen one's, the match takes up to eight times that way alone instead of twice.
const qint64 hungryWeight = 7;

}  // namespace

bool WalkTurns::walk(const Way& chosen, const std::function<qint64(qint64 walked)>& alone,
                     const std::function<bool()>& differs, const std::function<Way()>& join) {
  qint64 walked = 0;
  for (qint64 steps = alone(walked); walked < steps || steps < 0; steps = alone(walked)) {
    if (chosen.walk(steps < 0 ? std::numeric_limits<qint64>::max() : steps - walked)) return false;
    walked = steps;
  }
  while (!differs()) {
    if (chosen.walk(turnSteps)) return false;
  }
  const Way other = join();
  const Way* ways[2] = {&chosen, &other};
  // Equal time rather than a share: a way that takes a fixed share leaves a cliff as steep as the
  // share wherever it is the cheaper one. The way that joined sheds on its own time: what it makes
  // again costs it at most as much again. Only where it still holds several times what the chosen
  // way holds does it walk less (hungryWeight): that much memory spent on a way that may not
  // answer is a cost of its own. The chosen way never sheds nor walks less, as it holds what it
  // would hold alone, and where it finishes first, making its walks again could cost more than
  // the other way's time.
  qint64 taken[2] = {0, 0};  // the nanoseconds each way has walked in turns: the chosen one's, the other's
  std::size_t bound = freeBytes;  // what the other way may hold waiting before it sheds
  QElapsedTimer clock;
  for (;;) {
    const int turn = taken[1] < taken[0] ? 1 : 0;
    // A turn lasts an eighth of the time walked in turns so far, so that a short walk is shared
    // finely and neither way gets more than an eighth over its equal time.
    const qint64 length = std::min(longestTurn, (taken[0] + taken[1]) / 8);
    clock.start();
    do {
      if (ways[turn]->walk(turnSteps)) return turn == 1;
    } while (clock.nsecsElapsed() < length);
    if (turn == 1) xShedIfHungry(other, chosen, bound);
    const qint64 spent = clock.nsecsElapsed();  // shedding is the turn's own time
    taken[turn] += turn == 1 && xHoldsMuchMore(other, chosen) ? spent * hungryWeight : spent;
  }
}

void WalkTurns::setFreeBytes(std::size_t bytes) { freeBytes = bytes; }

std::size_t WalkTurns::getFreeBytes() { return freeBytes; }

bool WalkTurns::xHoldsMuchMore(const Way& waiting, const Way& walking) {
  const std::size_t held = waiting.held();
  return held > freeBytes && held > hungerRatio * walking.held();
}

void WalkTurns::xShedIfHungry(const Way& waiting, const Way& walking, std::size_t& bound) {
  const std::size_t held = waiting.held();
  if (held <= bound || held <= 2 * walking.held()) return;
  waiting.shed();
  bound = std::max(freeBytes, 2 * waiting.held());
}

}  // namespace Dialog
}  // namespace RZ
