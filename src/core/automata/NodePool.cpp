// Free lists of small objects, carved out of blocks that are never freed.
#include "core/automata/NodePool.h"

#include <atomic>
#include <new>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define RZ_NODE_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RZ_NODE_POOL_OFF 1
#endif
#endif

namespace RZ {
namespace Dialog {

#ifndef RZ_NODE_POOL_OFF
namespace {

const std::size_t granule = alignof(void*);             // sizes are rounded up to this
const std::size_t largestPooled = 8 * granule;          // larger objects go to the general allocator
const std::size_t blockBytes = 64 * 1024;               // what one block holds

/// A freed object, linked to the next one freed of its size.
struct FreeObject {
  FreeObject* next;
};

/// The lists and the block being carved; trivially destructible, so that storage still in use
/// when the process ends is never freed under its users.
struct Pool {
  FreeObject* freed[largestPooled / granule + 1];  // per size class; null when empty
  char* carved;                                    // next unused byte of the current block
  std::size_t left;                                // unused bytes of the current block
};

Pool pool = {};
std::atomic_flag poolBusy = ATOMIC_FLAG_INIT;  // guards `pool`

/// Holds `pool` for its lifetime. The pool is held for a few instructions and almost never
/// wanted by two threads at once, so spinning on a flag costs far less than a mutex would.
class PoolGuard {
public:
  PoolGuard() {
    while (poolBusy.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
  }
  ~PoolGuard() { poolBusy.clear(std::memory_order_release); }
  PoolGuard(const PoolGuard&) = delete;
  PoolGuard& operator=(const PoolGuard&) = delete;
};

std::size_t sizeClass(std::size_t size) { return (size + granule - 1) / granule; }

}  // namespace
#endif

void* NodePool::allocate(std::size_t size) {
#ifdef RZ_NODE_POOL_OFF
  return ::operator new(size);
#else
  if (size > largestPooled) return ::operator new(size);
  const std::size_t index = sizeClass(size);
  const PoolGuard guard;
  if (FreeObject* object = pool.freed[index]) {
    pool.freed[index] = object->next;
    return object;
  }
  const std::size_t bytes = index * granule;
  if (pool.left < bytes) {
    pool.carved = static_cast<char*>(::operator new(blockBytes));
    pool.left = blockBytes;
  }
  void* object = pool.carved;
  pool.carved += bytes;
  pool.left -= bytes;
  return object;
#endif
}

void NodePool::release(void* memory, std::size_t size) {
  if (!memory) return;
#ifdef RZ_NODE_POOL_OFF
  ::operator delete(memory);
  (void)size;
#else
  if (size > largestPooled) {
    ::operator delete(memory);
    return;
  }
  const std::size_t index = sizeClass(size);
  FreeObject* object = static_cast<FreeObject*>(memory);
  const PoolGuard guard;
  object->next = pool.freed[index];
  pool.freed[index] = object;
#endif
}

}  // namespace Dialog
}  // namespace RZ
