// Memory for the links of the shared stacks of one walk. A walk of many concepts makes and drops
// hundreds of thousands of small links of three sizes; a free list per size and large blocks
// spare the general allocator's bookkeeping per link, and the whole of it goes back at once
// when the walk is over. A pool serves the links made while it is current on the thread (Use);
// a link notes whether it came from the current pool, so every link made by a walk must be
// dropped before that walk's pool goes.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace RZ {
namespace Dialog {

class LinkPool {
public:
  /// What every piece handed out is aligned to (enough for a link: pointers, counts, Qt values).
  static constexpr std::size_t alignment = alignof(void*);

  /// Empty: no block yet.
  LinkPool();
  LinkPool(const LinkPool&) = delete;
  LinkPool& operator=(const LinkPool&) = delete;
  /// Gives back every block; no piece handed out may be in use any more.
  ~LinkPool();

  /// The pool made current on this thread by the innermost Use, or null.
  static LinkPool* current();
  /// A piece of `size` bytes, owned by the pool until given back with deallocate.
  void* allocate(std::size_t size);
  /// Takes back a piece handed out by allocate with the same size, for the next of that size.
  void deallocate(void* piece, std::size_t size);

  /// Makes a pool current on this thread for its lifetime; the one current before comes back
  /// after it.
  class Use {
  public:
    explicit Use(LinkPool& pool);
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    ~Use();

  private:
    LinkPool* previous;  // the pool current before; may be null
  };

private:
  /// A piece given back, waiting for the next of its size.
  struct FreePiece {
    FreePiece* next;
  };

  /// The number of bytes taken for a piece of `size` (rounded up to the alignment).
  static std::size_t slotSize(std::size_t size);

  std::vector<FreePiece*> freePieces;  // per slot size / alignment: the pieces given back
  std::vector<std::unique_ptr<unsigned char[]>> blocks;  // every block taken, the last filling
  unsigned char* next;  // the first byte of the last block not handed out yet
  unsigned char* end;   // past the last block
};

}  // namespace Dialog
}  // namespace RZ
