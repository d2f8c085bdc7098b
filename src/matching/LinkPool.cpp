// Blocks and free lists of the links of one walk.
#include "matching/LinkPool.h"

namespace RZ {
namespace Dialog {

namespace {

const std::size_t blockSize = 256 * 1024;  // bytes per block; far more than any one piece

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
    blocks.emplace_back(new unsigned char[blockSize]);
    next = blocks.back().get();
    end = next + blockSize;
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
