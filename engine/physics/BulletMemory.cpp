// Bullet's small blocks (broadphase tree nodes, shapes, contact manifolds) come and go as
// objects move between the broadphase's trees, pooled enemies wake and triggers pair. They are
// served from free lists here, so a running level's physics stops calling malloc once the
// lists have grown to what it needs.
#include "engine/core/FreeListHeap.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr size_t GRAIN = 16;
constexpr size_t CLASSES = 32; // blocks of up to 512 bytes are pooled
constexpr size_t HEADER = 16;  // keeps the payload 16-byte aligned like malloc's
constexpr size_t BLOCKS_PER_REFILL = 32;
// Filled at start for the sizes a level keeps asking for (tree nodes, proxies, shapes, pairs).
constexpr size_t PREFILLED_CLASSES = 16;
constexpr size_t PREFILLED_REFILLS = 16;
constexpr uint32_t LARGE = 0xffffffffu;

struct FreeBlock {
    FreeBlock* Next;
};
// Per thread, so worlds on other threads (tests) never share a list.
thread_local FreeBlock* g_free[CLASSES] = {};

[[maybe_unused]] bool Refill(size_t cls) {
    const size_t stride = HEADER + (cls + 1) * GRAIN;
    auto* chunk = static_cast<unsigned char*>(std::malloc(stride * BLOCKS_PER_REFILL));
    if (!chunk) return false;
    // Chunks are never given back: they hold blocks the lists hand out again.
    for (size_t i = 0; i < BLOCKS_PER_REFILL; ++i) {
        unsigned char* block = chunk + i * stride;
        *reinterpret_cast<uint32_t*>(block) = static_cast<uint32_t>(cls);
        auto* f = reinterpret_cast<FreeBlock*>(block + HEADER);
        f->Next = g_free[cls];
        g_free[cls] = f;
    }
    return true;
}

[[maybe_unused]] void* Allocate(size_t size) {
    size_t cls = size == 0 ? 0 : (size - 1) / GRAIN;
    if (cls >= CLASSES) {
        auto* raw = static_cast<unsigned char*>(std::malloc(size + HEADER));
        if (!raw) return nullptr;
        *reinterpret_cast<uint32_t*>(raw) = LARGE;
        return raw + HEADER;
    }
    if (!g_free[cls] && !Refill(cls)) return nullptr;
    FreeBlock* f = g_free[cls];
    g_free[cls] = f->Next;
    return f;
}

[[maybe_unused]] void Release(void* p) {
    if (!p) return;
    auto* block = static_cast<unsigned char*>(p) - HEADER;
    uint32_t cls = *reinterpret_cast<uint32_t*>(block);
    if (cls == LARGE) {
        std::free(block);
        return;
    }
    auto* f = static_cast<FreeBlock*>(p);
    f->Next = g_free[cls];
    g_free[cls] = f;
}

// Before any Bullet object exists: a block must go back to the allocator that made it. Under
// AddressSanitizer every block stays the sanitizer's own, so misuse of one is still caught.
#if DM_FREE_LISTS
struct Install {
    Install() {
        for (size_t cls = 0; cls < PREFILLED_CLASSES; ++cls)
            for (size_t i = 0; i < PREFILLED_REFILLS; ++i) Refill(cls);
        btAlignedAllocSetCustom(Allocate, Release);
    }
} g_install;
#endif

} // namespace
