// A small open-addressing table from object addresses to numbers, emptied in constant time: each
// entry carries the generation it was stored in, and `clear` starts a new generation, so a walk
// that empties its table thousands of times (one closure per state of every automaton built)
// neither sweeps nor frees it. Entries are never removed one by one; the table doubles when half
// full of the current generation's entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace RZ {
namespace Dialog {

class AddressIndex {
public:
  /// The number stored for the address since the last clear, or -1.
  int find(const void* key) const {
    if (entries.empty()) return -1;
    for (std::size_t i = xStart(key);; i = (i + 1) & (entries.size() - 1)) {
      const Slot& slot = entries[i];
      if (slot.generation != generation) return -1;
      if (slot.key == key) return slot.value;
    }
  }
  /// Stores the number for the address (not null), replacing an earlier one.
  void insert(const void* key, int value) { xSlot(key) = Slot{key, generation, value}; }
  /// Stores the number for the address (not null) unless one is stored: true when it was not.
  bool add(const void* key, int value) {
    Slot& slot = xSlot(key);
    if (slot.generation == generation) return false;
    slot = Slot{key, generation, value};
    return true;
  }
  /// Forgets every entry and keeps the storage.
  void clear() {
    count = 0;
    if (++generation != 0) return;
    for (Slot& slot : entries) slot.generation = 0;  // the generations wrapped: no old entry may look current
    generation = 1;
  }
  /// Forgets every entry and gives back the storage when it has grown past that many entries.
  void trim(std::size_t keptEntries) {
    if (entries.size() <= keptEntries) return clear();
    std::vector<Slot>().swap(entries);
    count = 0;
    shift = 64;
  }

private:
  struct Slot {
    const void* key;
    std::uint32_t generation;  // the entry holds only while this is the table's generation
    int value;
  };

  /// The address's slot: its entry, or the free slot where it goes, counted as used.
  Slot& xSlot(const void* key) {
    if (2 * (count + 1) > entries.size()) xGrow();
    std::size_t i = xStart(key);
    while (entries[i].generation == generation && entries[i].key != key) i = (i + 1) & (entries.size() - 1);
    if (entries[i].generation != generation) ++count;
    return entries[i];
  }
  /// Where the probe for the address starts: the high bits of a multiplicative hash.
  std::size_t xStart(const void* key) const {
    const std::uint64_t hash = std::uint64_t(reinterpret_cast<std::uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
    return std::size_t(hash >> shift);
  }
  void xGrow() {
    std::vector<Slot> old(entries.size() ? 2 * entries.size() : minimumSlots, Slot{nullptr, 0, 0});
    old.swap(entries);
    shift = 64;
    for (std::size_t size = entries.size(); size > 1; size >>= 1) --shift;
    const std::uint32_t current = generation;
    count = 0;
    for (const Slot& slot : old) {
      if (slot.generation == current) insert(slot.key, slot.value);
    }
  }

  static const std::size_t minimumSlots = 64;
  std::vector<Slot> entries;       // size a power of two; at most half holds the current generation
  std::size_t count = 0;         // entries of the current generation
  std::uint32_t generation = 1;  // 0 marks a slot never used
  int shift = 64;                // 64 minus the bits of the slot index
};

}  // namespace Dialog
}  // namespace RZ
