// Counts allocations by standing in for the C library's allocator in the benchmark program:
// the program's own malloc wins over the shared library's for every caller, and hands the call
// on to glibc's entry points behind it.
#include "alloc_count.h"

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
}

namespace {
std::atomic<std::uint64_t> count{0};
}

extern "C" {
void* malloc(std::size_t size) {
  count.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
  count.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
  count.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
}

namespace trombix::bench {
std::uint64_t allocations() { return count.load(std::memory_order_relaxed); }
}  // namespace trombix::bench
