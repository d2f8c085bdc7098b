// The shared stack against plain vectors: random pushes, pops, whole pushes, copies and
// assignments over a handful of stacks, each compared item by item; every item made is destroyed
// once; very deep stacks, and stacks pushed whole inside each other very deeply, are freed
// without running out of call stack. The same steps run with a link pool made current half-way,
// so that links of both origins mix in one stack; and the pool hands out pieces apart, and a
// piece given back serves the next of its size only.
#include "matching/SharedStack.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

using namespace RZ::Dialog;

namespace {

/// An item that counts how many of its kind are alive.
struct Counted {
  static int alive;
  int value;

  explicit Counted(int value = 0) : value(value) { ++alive; }
  Counted(const Counted& other) : value(other.value) { ++alive; }
  Counted& operator=(const Counted&) = default;
  ~Counted() { --alive; }
};
int Counted::alive = 0;

std::vector<int> itemsOf(const SharedStack<Counted>& stack) {
  std::vector<int> values;
  for (const Counted& item : stack.toList()) values.push_back(item.value);
  return values;
}

/// One step of the random table: what it does to stack `to` (and reads from `from`).
enum class Step { Push, PushAll, Pop, Copy, Assign, MoveAssign, Clear };

/// Random steps over a handful of stacks, each compared with a plain vector; with `pooled`, a
/// link pool is current from the middle turn on, and the stacks are dropped before it goes.
void agreeWithPlainVectors(bool pooled) {
  const int stackCount = 5;
  const int turns = 400;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 random(seed);
    {
      LinkPool pool;
      std::unique_ptr<LinkPool::Use> use;
      std::vector<SharedStack<Counted>> stacks(stackCount);
      std::vector<std::vector<int>> plain(stackCount);
      std::vector<std::vector<bool>> alone(stackCount);  // per item: pushed by itself (so it may be popped)
      for (int turn = 0; turn < turns; ++turn) {
        if (pooled && turn == turns / 2) use.reset(new LinkPool::Use(pool));
        const int to = int(random() % stackCount);
        const int from = int(random() % stackCount);
        const Step step = Step(random() % 7);
        SCOPED_TRACE(testing::Message() << "seed " << seed << " turn " << turn << " step " << int(step));
        switch (step) {
          case Step::Push:
            stacks[to].push(Counted(turn));
            plain[to].push_back(turn);
            alone[to].push_back(true);
            break;
          case Step::PushAll: {
            const SharedStack<Counted> above = stacks[from];  // `from` may be `to`
            stacks[to].pushAll(above);
            const std::vector<int> items = plain[from];
            plain[to].insert(plain[to].end(), items.begin(), items.end());
            for (std::size_t index = 0; index < items.size(); ++index) alone[to].push_back(false);
            break;
          }
          case Step::Pop:
            if (plain[to].empty() || !alone[to].back()) break;
            stacks[to].pop();
            plain[to].pop_back();
            alone[to].pop_back();
            break;
          case Step::Copy: {
            SharedStack<Counted> copy(stacks[from]);
            stacks[to] = copy;
            plain[to] = plain[from];
            alone[to] = alone[from];
            break;
          }
          case Step::Assign:
            stacks[to] = stacks[from];
            plain[to] = plain[from];
            alone[to] = alone[from];
            break;
          case Step::MoveAssign: {
            SharedStack<Counted> moved = stacks[from];
            stacks[to] = std::move(moved);
            plain[to] = plain[from];
            alone[to] = alone[from];
            break;
          }
          case Step::Clear:
            stacks[to] = SharedStack<Counted>();
            plain[to].clear();
            alone[to].clear();
            break;
        }
        ASSERT_EQ(stacks[to].size(), int(plain[to].size()));
        ASSERT_EQ(stacks[to].isEmpty(), plain[to].empty());
        if (!plain[to].empty()) {
          ASSERT_EQ(stacks[to].last().value, plain[to].back());
        }
        ASSERT_EQ(itemsOf(stacks[to]), plain[to]);
      }
      for (int index = 0; index < stackCount; ++index) ASSERT_EQ(itemsOf(stacks[std::size_t(index)]), plain[std::size_t(index)]);
    }
    EXPECT_EQ(Counted::alive, 0) << "seed " << seed;
    EXPECT_EQ(LinkPool::current(), nullptr);
  }
}

TEST(SharedStack, AgreesWithPlainVectorsOnRandomSteps) { agreeWithPlainVectors(false); }

TEST(SharedStack, AgreesWithPlainVectorsWithLinksFromAPool) { agreeWithPlainVectors(true); }

TEST(LinkPool, HandsOutPiecesApartAndReusesThemBySize) {
  LinkPool pool;
  const std::size_t sizes[] = {8, 24, 56, 64, 24, 56};
  std::vector<unsigned char*> pieces;
  for (std::size_t size : sizes) {
    pieces.push_back(static_cast<unsigned char*>(pool.allocate(size)));
    std::fill(pieces.back(), pieces.back() + size, static_cast<unsigned char>(pieces.size()));
  }
  for (std::size_t index = 0; index < pieces.size(); ++index) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pieces[index]) % LinkPool::alignment, 0u);
    for (std::size_t byte = 0; byte < sizes[index]; ++byte) ASSERT_EQ(pieces[index][byte], index + 1);
  }
  pool.deallocate(pieces[1], 24);
  EXPECT_NE(pool.allocate(56), pieces[1]);
  EXPECT_EQ(pool.allocate(24), pieces[1]);
  EXPECT_NE(pool.allocate(24), pieces[1]);
  {
    LinkPool inner;
    LinkPool::Use outerUse(pool);
    {
      LinkPool::Use innerUse(inner);
      EXPECT_EQ(LinkPool::current(), &inner);
    }
    EXPECT_EQ(LinkPool::current(), &pool);
  }
  EXPECT_EQ(LinkPool::current(), nullptr);
}

TEST(SharedStack, FreesVeryDeepStacksWithoutRecursion) {
  const int depth = 1000000;
  {
    SharedStack<Counted> deep;
    for (int index = 0; index < depth; ++index) deep.push(Counted(index));
    SharedStack<Counted> nested;  // each level pushes the one before it whole, over one item
    for (int index = 0; index < depth; ++index) {
      SharedStack<Counted> level;
      level.push(Counted(index));
      level.pushAll(nested);
      nested = level;
    }
    SharedStack<Counted> both = deep;
    both.pushAll(nested);
    EXPECT_EQ(both.size(), 2 * depth);
    EXPECT_EQ(nested.last().value, 0);
  }
  EXPECT_EQ(Counted::alive, 0);
}

}  // namespace
