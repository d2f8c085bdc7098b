// The turns of two walks, measured on the clock.
#include "matching/WalkTurns.h"

#include <QElapsedTimer>
#include <limits>

namespace RZ {
namespace Dialog {

namespace {

/// The steps of each turn, between two readings of the clock.
const qint64 turnSteps = 256;

}  // namespace

bool WalkTurns::walk(const Walk& chosen, qint64 alone, const std::function<bool()>& differs,
                     const std::function<Walk()>& join) {
  if (chosen(alone < 0 ? std::numeric_limits<qint64>::max() : alone)) return false;
  while (!differs()) {
    if (chosen(turnSteps)) return false;
  }
  const Walk other = join();
  // Equal time rather than a share: a way that takes a fixed share leaves a cliff as steep as the
  // share wherever it is the cheaper one. Nor does memory decide: the way that holds more is as
  // often the one that finishes first, and making it wait costs the time it waits.
  qint64 taken[2] = {0, 0};  // the nanoseconds each way has walked in turns: the chosen one's, the other's
  QElapsedTimer clock;
  for (;;) {
    const int turn = taken[1] < taken[0] ? 1 : 0;
    clock.start();
    const bool done = (turn ? other : chosen)(turnSteps);
    taken[turn] += clock.nsecsElapsed();
    if (done) return turn == 1;
  }
}

}  // namespace Dialog
}  // namespace RZ
