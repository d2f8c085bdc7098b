// The storage of automata: the address table of the enumeration and of determinisation against a
// standard map, and the node pool's objects, which must never overlap whatever the order of sizes
// and frees.
#include "core/automata/AddressIndex.h"
#include "core/automata/NodePool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <thread>
#include <vector>

using namespace RZ::Dialog;

namespace {

TEST(AddressIndexTest, AnswersWhatAStandardMapAnswersAcrossClears) {
  // Cleared at random, often after it grew: no entry stored before a clear may be found after it,
  // and trimming gives a table that works as a new one.
  std::vector<int> objects(5000);
  std::mt19937 random(11);
  AddressIndex table;
  std::map<const void*, int> expected;
  for (int step = 0; step < 40000; ++step) {
    const void* key = &objects[random() % objects.size()];
    const int choice = int(random() % 100);
    if (choice == 0) {
      table.clear();
      expected.clear();
    } else if (choice == 1) {
      table.trim(256);
      expected.clear();
    } else if (choice < 40) {
      const int value = int(random() % 1000);
      table.insert(key, value);
      expected[key] = value;
    } else if (choice < 70) {
      const bool absent = expected.count(key) == 0;
      ASSERT_EQ(table.add(key, 5), absent);
      if (absent) expected[key] = 5;
    }
    const auto wanted = expected.find(key);
    ASSERT_EQ(table.find(key), wanted == expected.end() ? -1 : wanted->second);
  }
  EXPECT_EQ(AddressIndex().find(&objects[0]), -1);
}

/// Allocates and frees objects of mixed sizes at random, checking that every object keeps the
/// bytes written into it until it is freed.
void churn(unsigned seed) {
  struct Held {
    unsigned char* memory;
    std::size_t size;
    unsigned char fill;
  };
  const std::size_t sizes[] = {8, 16, 24, 32, 40, 64, 72, 200};  // the last two pass to the general allocator
  std::mt19937 random(seed);
  std::vector<Held> held;
  for (int step = 0; step < 50000; ++step) {
    if (!held.empty() && random() % 3 == 0) {
      const std::size_t index = random() % held.size();
      const Held victim = held[index];
      for (std::size_t i = 0; i < victim.size; ++i) ASSERT_EQ(victim.memory[i], victim.fill);
      NodePool::release(victim.memory, victim.size);
      held[index] = held.back();
      held.pop_back();
      continue;
    }
    const std::size_t size = sizes[random() % (sizeof sizes / sizeof *sizes)];
    unsigned char* memory = static_cast<unsigned char*>(NodePool::allocate(size));
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(memory) % alignof(void*), 0u);
    const unsigned char fill = static_cast<unsigned char>(step);
    std::memset(memory, fill, size);
    held.push_back(Held{memory, size, fill});
  }
  for (const Held& object : held) {
    for (std::size_t i = 0; i < object.size; ++i) ASSERT_EQ(object.memory[i], object.fill);
    NodePool::release(object.memory, object.size);
  }
}

TEST(NodePoolTest, ObjectsKeepTheirBytesThroughMixedSizesAndFrees) { churn(11); }

TEST(NodePoolTest, ThreadsShareThePoolSafely) {
  std::vector<std::thread> threads;
  for (unsigned seed = 1; seed <= 4; ++seed) threads.emplace_back(churn, seed);
  for (std::thread& thread : threads) thread.join();
}

}  // namespace
