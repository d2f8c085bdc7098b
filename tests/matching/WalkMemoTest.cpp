// The memory of tried paths against a plain list of every try, on random sequences of tries made
// of runs at one count, runs whose count grows with the position, and scattered tries, some of
// them within scopes that are closed again.
#include "matching/WalkMemo.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace RZ::Dialog;

namespace {

/// Every try remembered, and the answers the memo has to give, worked out one by one.
struct PlainTries {
  struct Try {
    int call;
    int position;
    float cost;
    int count;
  };
  std::vector<Try> all;

  bool wasTried(int call, int position, float cost, int count) const {
    for (const Try& earlier : all) {
      if (earlier.call == call && earlier.position == position && earlier.cost <= cost && earlier.count >= count)
        return true;
    }
    return false;
  }
  bool tried(int call, int position, float cost, int count) {
    if (wasTried(call, position, cost, count)) return true;
    all.push_back(Try{call, position, cost, count});
    return false;
  }
  int triedThrough(int call, int position, float cost, int count, int step) const {
    int at = position;
    while (wasTried(call, at, cost, count + at - position)) at += step;
    return at - step;
  }
};

/// States that differ by the concept walk they belong to only.
WalkMemo::State stateOf(int call) {
  WalkMemo::State state;
  state.call = call;
  return state;
}

/// Draws runs and lone tries, remembers each in both, and asks both about random runs.
class RandomTries {
public:
  explicit RandomTries(unsigned seed) : draw(seed) {}

  void run(int steps) {
    for (int step = 0; step < steps; ++step) {
      const int call = pick(0, 2);
      const float cost = 0.5f * float(pick(0, 3));
      const int position = pick(0, 80);
      const int count = pick(0, 30);
      const int kind = pick(0, 3);  // 0: lone try, 1: run at one count, 2: rising run, 3: falling positions
      const int length = kind == 0 ? 1 : pick(2, 25);
      for (int k = 0; k < length; ++k) {
        const int at = kind == 3 ? position + length - k : position + k;
        const int counted = kind == 2 || kind == 3 ? count + (at - position) : count;
        ASSERT_EQ(memo.tried(stateOf(call), at, cost, counted), plain.tried(call, at, cost, counted))
            << "step " << step << " try at " << at << " cost " << cost << " count " << counted;
        ask();
      }
    }
  }

private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(draw); }

  void ask() {
    const int call = pick(0, 2);
    const float cost = 0.5f * float(pick(0, 3));
    const int position = pick(0, 110);
    const int count = pick(-5, 35);
    ASSERT_EQ(memo.wasTried(stateOf(call), position, cost, count), plain.wasTried(call, position, cost, count))
        << "was tried at " << position << " cost " << cost << " count " << count;
    const int step = pick(0, 1) ? 1 : -1;
    ASSERT_EQ(memo.triedThrough(stateOf(call), position, cost, count, step),
              plain.triedThrough(call, position, cost, count, step))
        << "tried through from " << position << " by " << step << " cost " << cost << " count " << count;
  }

  std::mt19937 draw;
  WalkMemo memo;
  PlainTries plain;
};

/// Runs the random sequence of each of 200 seeds, of `steps` steps, until one fails.
template <typename Sequence>
void runSeeds(int steps) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    Sequence tries(seed);
    tries.run(steps);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(WalkMemo, AnswersAsAPlainListOfTries) { runSeeds<RandomTries>(60); }

TEST(WalkMemo, ARunIsAnsweredAtOnceAcrossTriesOfBothKinds) {
  WalkMemo memo;
  const WalkMemo::State state = stateOf(1);
  for (int position = 10; position <= 20; ++position) memo.tried(state, position, 0.0f, position - 5);  // rising
  for (int position = 21; position <= 30; ++position) memo.tried(state, position, 0.0f, 40);  // level
  EXPECT_EQ(memo.triedThrough(state, 12, 0.0f, 7, 1), 30);   // count 7 at 12 rises to 25 at 30: under 40
  EXPECT_EQ(memo.triedThrough(state, 12, 0.0f, 8, 1), 11);   // one word more than was tried at 12
  EXPECT_EQ(memo.triedThrough(state, 25, 0.0f, 36, 1), 29);  // 40 covers the run's count up to 29 only
  EXPECT_EQ(memo.triedThrough(state, 12, -1.0f, 0, 1), 11);  // cheaper than every try
  EXPECT_EQ(memo.triedThrough(stateOf(2), 12, 0.0f, 0, 1), 11);
  EXPECT_EQ(memo.triedThrough(state, 30, 0.0f, 25, -1), 10);  // down the level span, then the rising one
  EXPECT_EQ(memo.triedThrough(state, 30, 0.0f, 26, -1), 21);  // one word more than was tried at 20
  EXPECT_EQ(memo.triedThrough(state, 9, 0.0f, 0, -1), 10);
}

}  // namespace

namespace {

/// Opens and closes nested scopes at random, each trying the states of its own concept walk while
/// it is the innermost; a closed walk's tries are forgotten, those of the walks still open kept.
class ScopedTries {
public:
  explicit ScopedTries(unsigned seed) : draw(seed) {}

  void run(int steps) {
    std::vector<int> open{0};  // the walks whose scopes are open, the innermost last (0: none)
    int walks = 0;
    for (int step = 0; step < steps; ++step) {
      const int action = pick(0, 5);
      if (action == 0) {
        memo.openScope();
        open.push_back(++walks);
      } else if (action == 1 && open.size() > 1) {
        memo.closeScope();
        forget(open.back());
        open.pop_back();
      } else {
        const int call = open.back();
        const float cost = 0.5f * float(pick(0, 2));
        const int position = pick(0, 12);
        const int count = pick(0, 6);
        ASSERT_EQ(memo.tried(stateOf(call), position, cost, count), plain.tried(call, position, cost, count))
            << "step " << step << " walk " << call << " at " << position;
      }
      for (int asked = 0; asked <= walks; ++asked) {
        const int position = pick(0, 14);
        const float cost = 0.5f * float(pick(0, 2));
        const int count = pick(0, 6);
        ASSERT_EQ(memo.wasTried(stateOf(asked), position, cost, count), plain.wasTried(asked, position, cost, count))
            << "step " << step << " walk " << asked << " at " << position;
        const int direction = pick(0, 1) ? 1 : -1;
        ASSERT_EQ(memo.triedThrough(stateOf(asked), position, cost, count, direction),
                  plain.triedThrough(asked, position, cost, count, direction))
            << "step " << step << " walk " << asked << " from " << position;
      }
    }
  }

private:
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(draw); }

  void forget(int call) {
    plain.all.erase(std::remove_if(plain.all.begin(), plain.all.end(),
                                   [&](const PlainTries::Try& earlier) { return earlier.call == call; }),
                    plain.all.end());
  }

  std::mt19937 draw;
  WalkMemo memo;
  PlainTries plain;
};

TEST(WalkMemo, AClosedScopeForgetsWhatItTried) { runSeeds<ScopedTries>(120); }

}  // namespace
