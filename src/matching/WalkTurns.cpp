// The turns of two walks, measured on the clock and by what each holds.
#include "matching/WalkTurns.h"

#include <QElapsedTimer>
#include <limits>

namespace RZ {
namespace Dialog {

namespace {

/// The steps of each turn, between two readings of the clock.
const qint64 turnSteps = 256;

/// Memory a way may hold whatever the other holds: below it, time alone decides, as the other's
/// few megabytes more cost less than the time it would lose.
const std::size_t freeBytes = std::size_t(16) << 20;

}  // namespace

bool WalkTurns::walk(const Way& chosen, qint64 alone, const std::function<bool()>& differs,
                     const std::function<Way()>& join) {
  if (chosen.walk(alone < 0 ? std::numeric_limits<qint64>::max() : alone)) return false;
  while (!differs()) {
    if (chosen.walk(turnSteps)) return false;
  }
  const Way other = join();
  const Way* ways[2] = {&chosen, &other};
  // Equal time rather than a share: a way that takes a fixed share leaves a cliff as steep as the
  // share wherever it is the cheaper one.
  qint64 taken[2] = {0, 0};  // the nanoseconds each way has walked in turns: the chosen one's, the other's
  QElapsedTimer clock;
  for (;;) {
    int turn = taken[1] < taken[0] ? 1 : 0;
    // The way behind in time waits while it holds more than twice the other's memory, unless
    // it is behind by more than half: the waiting way may hold twice what the one that answers
    // held, or take half its time.
    const std::size_t held = ways[turn]->held();
    if (held > freeBytes && held > 2 * ways[1 - turn]->held() && taken[1 - turn] < 2 * taken[turn]) turn = 1 - turn;
    clock.start();
    const bool done = ways[turn]->walk(turnSteps);
    taken[turn] += clock.nsecsElapsed();
    if (done) return turn == 1;
  }
}

}  // namespace Dialog
}  // namespace RZ
