// Counts heap allocations so --stats can report allocations per frame.
#include "app/AllocCounter.h"

// Replacing the global allocator pairs malloc with delete on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Constant-initialised, so allocations made by static initialisers in other files, before main
// runs, are counted too.
std::atomic<unsigned long long> g_allocs{0};
}

// Relaxed order is enough: the number guards no other data. It covers every thread and is not
// reset, so callers subtract two readings.
unsigned long long AllocCount() { return g_allocs.load(std::memory_order_relaxed); }
void CountAllocation() { g_allocs.fetch_add(1, std::memory_order_relaxed); }

void* operator new(std::size_t size) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    // operator new may not return null for zero bytes, but malloc(0) may, and that null would be
    // taken for a failure below.
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}
// Forwards to the single-object form, which does the counting, so an array counts once.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

// Over-aligned types (alignas beyond the default) come through these.
namespace {
// Returns null on failure: the throwing operator new turns that into bad_alloc, the nothrow one
// passes it on.
void* AlignedAlloc(std::size_t size, std::align_val_t align) noexcept {
    auto a = static_cast<std::size_t>(align);
    if (a < sizeof(void*)) a = sizeof(void*);
    // aligned_alloc wants a size that is a multiple of the alignment.
    std::size_t rounded = (size + a - 1) / a * a;
    // Size 40 at alignment 32 gives (40 + 31) / 32 * 32 = 64. Size 0 rounds to 0, so one whole
    // alignment unit is asked for instead.
    return std::aligned_alloc(a, rounded ? rounded : a);
}
} // namespace

void* operator new(std::size_t size, std::align_val_t align) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = AlignedAlloc(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    return AlignedAlloc(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t& t) noexcept {
    return operator new(size, align, t);
}
// Memory from aligned_alloc is released with plain free, so the alignment is not needed here.
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
