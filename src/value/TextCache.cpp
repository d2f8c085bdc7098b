// A fixed table of the texts read last.
#include "value/TextCache.h"

#include <cstring>
#include <functional>
#include <string_view>

namespace RZ {
namespace Dialog {

// Length counts bytes up to the first NUL, so "ab\0cd" is cached as "ab". Texts over 15 bytes skip
// the table and are converted on every call.
QString TextCache::text(const std::string& bytes) {
  const std::size_t length = ::strnlen(bytes.data(), bytes.size());
  if (length > longest) return QString::fromUtf8(bytes.data(), static_cast<int>(length));
  const std::string_view kept(bytes.data(), length);
  const std::size_t hash = std::hash<std::string_view>()(kept);
  // slotCount is a power of two, so masking the hash picks a slot, and the same bytes always land
  // in the same one.
  Slot& slot = table[hash & (slotCount - 1)];
  // A null text marks an unused slot. The bytes are compared as well as the hash, so two texts
  // that share a hash never share a copy.
  if (slot.text.isNull() || slot.hash != hash || slot.bytes != kept) {
    slot.hash = hash;
    slot.bytes.assign(kept);
    slot.text = QString::fromUtf8(kept.data(), static_cast<int>(length));
  }
  return slot.text;
}

}  // namespace Dialog
}  // namespace RZ
