// Blocks and free lists of the links of one walk.
#include "matching/LinkPool.h"

#include <algorithm>

namespace RZ {
namespace Dialog {

namespace {

// Bytes per block: the first small, as most walks are short and a large block costs its pages
// at every match; each further block twice the one before, up to the largest.
const std::size_t firstBlockSize = 4 * 1024;
const std::size_t largestBlockSize = 256 * 1024;

thread_local LinkPool* currentPool = nullptr;

}  // namespace

LinkPool::LinkPool() : next(nullptr), end(nullptr) {}

LinkPool::~LinkPool() = default;

LinkPool* LinkPool::current() { return currentPool; }

std::size_t LinkPool::slotSize(std::size_t size) { return (size + alignment - 1) / alignment * alignment; }

void* LinkPool::allocate(std::size_t size) {
  const std::size_t slot = slotSize(size);
  const std::size_t index = slot / alignment;
  if (index < freePieces.size() && freePieces[index]) {
    FreePiece* piece = freePieces[index];
    freePieces[index] = piece->next;
    return piece;
  }
  if (std::size_t(end - next) < slot) {
    const std::size_t last = blocks.empty() ? 0 : std::size_t(end - blocks.back().get());
    const std::size_t bytes = std::max(slot, std::clamp(2 * last, firstBlockSize, largestBlockSize));
    blocks.emplace_back(new unsigned char[bytes]);
    next = blocks.back().get();
    end = next + bytes;
  }
  void* piece = next;
  next += slot;
  return piece;
}

void LinkPool::deallocate(void* piece, std::size_t size) {
  const std::size_t index = slotSize(size) / alignment;
  if (index >= freePieces.size()) freePieces.resize(index + 1, nullptr);
  freePieces[index] = new (piece) FreePiece{freePieces[index]};
}

LinkPool::Use::Use(LinkPool& pool) : previous(currentPool) { currentPool = &pool; }

LinkPool::Use::~Use() { currentPool = previous; }

}  // namespace Dialog
}  // namespace RZ
