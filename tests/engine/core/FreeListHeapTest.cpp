/*
 * Checks a heap that hands out blocks in size classes, through its allocate, release and resize
 * calls. The tests fill blocks with known bytes and read back sizes and addresses, so they cover
 * alignment, reuse of freed blocks and content kept across a resize.
 */
#include "engine/core/FreeListHeap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using engine::FreeListHeap;

// Every byte a block says it holds is the caller's, for sizes on both sides of the classes.
TEST(FreeListHeapTest, BlocksHoldWhatWasAskedForAndSayTheirSize) {
    FreeListHeap heap;
    for (size_t bytes : {size_t{0}, size_t{1}, size_t{16}, size_t{17}, size_t{100}, size_t{4097}, FreeListHeap::LARGEST,
                         FreeListHeap::LARGEST + 1, size_t{1} << 20}) {
        SCOPED_TRACE(bytes);
        void* p = heap.Allocate(bytes);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        const size_t size = FreeListHeap::Size(p);
        // A request for 0 bytes must still give a real block, so the lower bound is 1 there.
        EXPECT_GE(size, std::max<size_t>(bytes, 1));
        EXPECT_EQ(FreeListHeap::Roundup(bytes), size);
        // Filling the full reported size, not just the bytes asked for, uses the rounding slack as
        // a caller may.
        std::memset(p, 0x5a, size);
        heap.Release(p);
    }
}

TEST(FreeListHeapTest, AFreedBlockIsHandedOutAgain) {
    FreeListHeap heap;
    void* a = heap.Allocate(300);
    heap.Release(a);
    EXPECT_EQ(heap.Allocate(260), a); // the same class
    // The second Allocate returned the same address, so the block is live again and needs its own
    // release.
    heap.Release(a);
}

TEST(FreeListHeapTest, ResizingKeepsTheContentAndFollowsRealloc) {
    FreeListHeap heap;
    struct Case {
        size_t from, to;
    };
    for (const Case& c : {Case{20, 24}, Case{20, 5000}, Case{5000, 100}, Case{100, 200000}, Case{200000, 300000}}) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        auto* p = static_cast<unsigned char*>(heap.Allocate(c.from));
        // The pattern wraps at 256, so byte 40 holds 280 - 256 = 24. As 7 is odd, it repeats only
        // every 256 bytes and shifted content shows up.
        for (size_t i = 0; i < c.from; ++i) p[i] = static_cast<unsigned char>(i * 7);
        auto* q = static_cast<unsigned char*>(heap.Resize(p, c.to));
        ASSERT_NE(q, nullptr);
        EXPECT_GE(FreeListHeap::Size(q), c.to);
        // Only the shorter length survives: for 5000 -> 100 just the first 100 bytes are compared.
        for (size_t i = 0; i < std::min(c.from, c.to); ++i) ASSERT_EQ(q[i], static_cast<unsigned char>(i * 7)) << i;
        heap.Release(q);
    }
    void* fresh = heap.Resize(nullptr, 40);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(heap.Resize(fresh, 0), nullptr); // freed, as realloc does
}

} // namespace
