/*
 * Checks the memory functions the engine provides for SQLite by calling them straight from their
 * table, with no database open. Blocks are allocated, written, resized and freed, and the sizes
 * reported are compared with those requested.
 */
#include "engine/prefs/SqliteMemory.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

const sqlite3_mem_methods& M() { return engine::SqliteFreeLists(); }

// Every byte of a block a given size asked for is the caller's, and what SQLite is told the
// block holds is what it may use.
TEST(SqliteMemoryTest, BlocksHoldWhatWasAskedForAndSayTheirSize) {
    // Several sizes come in pairs, such as 16 and 17 or 4096 and 4097, to test both sides of a
    // boundary.
    for (int bytes : {1, 8, 16, 17, 100, 4096, 4097, 65536, 65537, 1 << 20}) {
        SCOPED_TRACE(bytes);
        void* p = M().xMalloc(bytes);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
        const int size = M().xSize(p);
        EXPECT_GE(size, bytes);
        EXPECT_EQ(M().xRoundup(bytes), size);
        std::memset(p, 0x5a, static_cast<size_t>(size));
        M().xFree(p);
    }
}

TEST(SqliteMemoryTest, AFreedBlockIsHandedOutAgain) {
    void* a = M().xMalloc(300);
    M().xFree(a);
    void* b = M().xMalloc(260); // the same class
    EXPECT_EQ(a, b);
    M().xFree(b);
}

TEST(SqliteMemoryTest, ResizingKeepsTheContent) {
    struct Case {
        int from, to;
    };
    for (const Case& c : {Case{20, 24}, Case{20, 5000}, Case{5000, 100}, Case{100, 200000}, Case{200000, 300000}}) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        auto* p = static_cast<unsigned char*>(M().xMalloc(c.from));
        // Since 7 is odd, the byte pattern repeats only after 256 bytes, so content copied to a
        // shifted place shows up.
        for (int i = 0; i < c.from; ++i) p[i] = static_cast<unsigned char>(i * 7);
        auto* q = static_cast<unsigned char*>(M().xRealloc(p, c.to));
        ASSERT_NE(q, nullptr);
        EXPECT_GE(M().xSize(q), c.to);
        // Only the smaller size is comparable: 5000 -> 100 keeps 100 bytes.
        for (int i = 0; i < std::min(c.from, c.to); ++i) ASSERT_EQ(q[i], static_cast<unsigned char>(i * 7)) << i;
        M().xFree(q);
    }
}

} // namespace
