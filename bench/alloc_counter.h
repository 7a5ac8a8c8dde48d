#pragma once
// Counts every allocation of the benchmark process, for the allocations-per-
// iteration counters. Include it in exactly one source file of a benchmark
// binary: it replaces the global operator new and delete.
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> g_allocs{0};
}  // namespace bench

// GCC cannot see that these pair up and warns about malloc/free behind
// new/delete.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  bench::g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
