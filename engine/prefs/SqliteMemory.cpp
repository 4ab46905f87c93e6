// SQLite's own memory (statement registers, page buffers, the log's index and checkpoints)
// comes from free lists. Every kill's pay is a write of its own, at once, so that a kill of the
// process loses nothing; with SQLite on malloc each such write made a dozen or more
// allocations in the middle of a fight. Once the lists hold what the store keeps needing, a
// write allocates nothing.
#include "engine/core/FreeListHeap.h"

#include <sqlite3.h>

#include <climits>

namespace {

engine::FreeListHeap& Heap() {
    // Never destroyed: SQLite may free its last blocks after the statics of this file are gone.
    static auto* heap = new engine::FreeListHeap();
    return *heap;
}

void* Allocate(int bytes) { return Heap().Allocate(bytes > 0 ? static_cast<size_t>(bytes) : 1); }
void Release(void* p) { Heap().Release(p); }
void* Resize(void* p, int bytes) { return Heap().Resize(p, bytes > 0 ? static_cast<size_t>(bytes) : 1); }
int Size(void* p) { return static_cast<int>(engine::FreeListHeap::Size(p)); }
int Roundup(int bytes) {
    const size_t rounded = engine::FreeListHeap::Roundup(bytes > 0 ? static_cast<size_t>(bytes) : 1);
    return rounded > INT_MAX ? bytes : static_cast<int>(rounded);
}
int Init(void*) { return SQLITE_OK; }
void Shutdown(void*) {}

[[maybe_unused]] const sqlite3_mem_methods METHODS = {Allocate, Release, Resize,   Size,
                                                      Roundup,  Init,    Shutdown, nullptr};

#if DM_FREE_LISTS
// Before SQLite starts (it refuses a new allocator once running); a few blocks of every size
// up to two pages, so the first write of a level does not fill the lists mid-frame.
struct Install {
    Install() {
        if (sqlite3_config(SQLITE_CONFIG_MALLOC, &METHODS) == SQLITE_OK) Heap().Fill(8192);
    }
} g_install;
#endif

} // namespace
