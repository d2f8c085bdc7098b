// Counts the heap allocations of the process, for the benchmarks that must not allocate per item.
#pragma once

/// Allocations (malloc, calloc, realloc, operator new) made by the calling thread so far.
long long allocationCount();
