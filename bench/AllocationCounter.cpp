// Counts every allocation of the process by standing in for the C library's allocation functions
// and forwarding to its own entry points; operator new and the string library's containers all
// end up here.
#include "AllocationCounter.h"

#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
}

namespace {
thread_local long long allocations = 0;  // per thread: no locked instruction on every allocation
}

extern "C" {
void* malloc(std::size_t size) {
  ++allocations;
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  ++allocations;
  return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) {
  ++allocations;
  return __libc_realloc(block, size);
}
}

long long allocationCount() { return allocations; }
