// A small open-addressing hash table keyed by object addresses, for the look-ups that the
// sentence enumeration makes at every step (the shared item of an element, whether a concept is
// free of cycles). Keys and values sit side by side in one array whose size is a power of two, so
// a look-up costs a multiplication and, most of the time, one cache line; entries are never
// removed one by one (clear forgets them all), and the table doubles when half full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace RZ {
namespace Dialog {

template <typename Value>
class AddressMap {
public:
  /// The value stored for the address, or null. Valid until the next insert.
  const Value* find(const void* key) const {
    if (slots.empty()) return nullptr;
    for (std::size_t i = xStart(key);; i = (i + 1) & (slots.size() - 1)) {
      if (slots[i].first == key) return &slots[i].second;
      if (!slots[i].first) return nullptr;
    }
  }
  /// Stores the value for the address (not null), replacing an earlier one.
  void insert(const void* key, Value value) {
    if (2 * (count + 1) > slots.size()) xGrow();
    std::size_t i = xStart(key);
    while (slots[i].first && slots[i].first != key) i = (i + 1) & (slots.size() - 1);
    if (!slots[i].first) ++count;
    slots[i] = Slot(key, std::move(value));
  }
  /// Forgets every entry.
  void clear() {
    slots.clear();
    count = 0;
    shift = 64;
  }

private:
  using Slot = std::pair<const void*, Value>;

  /// Where the probe for the address starts: the high bits of a multiplicative hash.
  std::size_t xStart(const void* key) const {
    const std::uint64_t hash = std::uint64_t(reinterpret_cast<std::uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
    return std::size_t(hash >> shift);
  }
  void xGrow() {
    std::vector<Slot> old(slots.size() ? 2 * slots.size() : minimumSlots);
    old.swap(slots);
    shift = 64;
    for (std::size_t size = slots.size(); size > 1; size >>= 1) --shift;
    count = 0;
    for (Slot& slot : old) {
      if (slot.first) insert(slot.first, std::move(slot.second));
    }
  }

  static const std::size_t minimumSlots = 64;
  std::vector<Slot> slots;  // null key: free; size a power of two, at most half used
  std::size_t count = 0;    // used slots
  int shift = 64;           // 64 minus the bits of the slot index
};

}  // namespace Dialog
}  // namespace RZ
