/*
 * Replaces the global operator new and delete so that allocations pass through one counter.
 * Allocate returns null for the armed number; the throwing forms turn that into std::bad_alloc,
 * the nothrow forms hand it on. Memory comes from malloc, so each delete uses free.
 */
#include "tests/library/failing_allocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> g_failAt{0};
std::atomic<std::size_t> g_made{0};

void* Allocate(std::size_t size) noexcept {
  // Counting goes on past the failure, so only that one allocation fails.
  const std::size_t made = ++g_made;
  const std::size_t failAt = g_failAt.load();
  if (failAt != 0 && made == failAt) return nullptr;
  // malloc(0) may return null, which would look like a failure.
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

namespace lexiform::testing {

void FailAllocation(std::size_t n) {
  g_made = 0;
  g_failAt = n;
}

std::size_t AllocationsMade() { return g_made.load(); }

}  // namespace lexiform::testing

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
