// SQLite's own memory (statement registers, page buffers, the log's index and checkpoints)
// comes from free lists here. Every kill's pay is a write of its own, at once, so that a kill
// of the process loses nothing; with SQLite on malloc each such write made a dozen or more
// allocations in the middle of a fight. Once the lists hold what the store keeps needing, a
// write allocates nothing.
#include "engine/prefs/SqliteMemory.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

constexpr int CLASSES = 13; // 16 bytes to 64 KiB in powers of two
constexpr size_t SMALLEST = 16;
constexpr size_t HEADER = 16;            // the class (or a large block's size); keeps 16-byte alignment
constexpr size_t CHUNK = 16 * 1024;      // what one refill asks malloc for, at least one block
constexpr uint64_t LARGE = ~uint64_t{0}; // a block of its own from malloc; its size follows

struct FreeBlock {
    FreeBlock* Next;
};
FreeBlock* g_free[CLASSES] = {};
// SQLite may be used from more than one thread (tests); the game uses it from one.
std::mutex g_lock;

constexpr size_t ClassSize(int cls) { return SMALLEST << cls; }

int ClassOf(size_t size) {
    int cls = 0;
    while (cls < CLASSES && ClassSize(cls) < size) ++cls;
    return cls; // CLASSES: too large for a list
}

uint64_t& Header(void* p) { return *reinterpret_cast<uint64_t*>(static_cast<unsigned char*>(p) - HEADER); }

bool Refill(int cls) {
    const size_t stride = HEADER + ClassSize(cls);
    const size_t blocks = stride >= CHUNK ? 1 : CHUNK / stride;
    auto* chunk = static_cast<unsigned char*>(std::malloc(stride * blocks));
    if (!chunk) return false;
    // Chunks are never given back: their blocks go round the list again.
    for (size_t i = 0; i < blocks; ++i) {
        unsigned char* payload = chunk + i * stride + HEADER;
        Header(payload) = static_cast<uint64_t>(cls);
        auto* f = reinterpret_cast<FreeBlock*>(payload);
        f->Next = g_free[cls];
        g_free[cls] = f;
    }
    return true;
}

int Roundup(int bytes);

void* Allocate(int bytes) {
    const size_t size = bytes > 0 ? static_cast<size_t>(bytes) : 1;
    const int cls = ClassOf(size);
    if (cls == CLASSES) {
        const size_t rounded = static_cast<size_t>(Roundup(static_cast<int>(size)));
        auto* raw = static_cast<unsigned char*>(std::malloc(HEADER + rounded));
        if (!raw) return nullptr;
        reinterpret_cast<uint64_t*>(raw)[0] = LARGE;
        reinterpret_cast<uint64_t*>(raw)[1] = rounded;
        return raw + HEADER;
    }
    std::lock_guard lock(g_lock);
    if (!g_free[cls] && !Refill(cls)) return nullptr;
    FreeBlock* f = g_free[cls];
    g_free[cls] = f->Next;
    return f;
}

bool IsLarge(void* p) { return Header(p) == LARGE; }

int Size(void* p) {
    if (!p) return 0;
    if (IsLarge(p)) return static_cast<int>(reinterpret_cast<uint64_t*>(static_cast<unsigned char*>(p) - HEADER)[1]);
    return static_cast<int>(ClassSize(static_cast<int>(Header(p))));
}

void Release(void* p) {
    if (!p) return;
    if (IsLarge(p)) {
        std::free(static_cast<unsigned char*>(p) - HEADER);
        return;
    }
    const int cls = static_cast<int>(Header(p));
    std::lock_guard lock(g_lock);
    auto* f = static_cast<FreeBlock*>(p);
    f->Next = g_free[cls];
    g_free[cls] = f;
}

void* Resize(void* p, int bytes) {
    const int have = Size(p);
    if (bytes <= have) return p;
    void* fresh = Allocate(bytes);
    if (!fresh) return nullptr;
    std::memcpy(fresh, p, static_cast<size_t>(have < bytes ? have : bytes));
    Release(p);
    return fresh;
}

int Roundup(int bytes) {
    const int cls = ClassOf(bytes > 0 ? static_cast<size_t>(bytes) : 1);
    return cls == CLASSES ? (bytes + 7) & ~7 : static_cast<int>(ClassSize(cls));
}

int Init(void*) { return SQLITE_OK; }
void Shutdown(void*) {}

const sqlite3_mem_methods METHODS = {Allocate, Release, Resize, Size, Roundup, Init, Shutdown, nullptr};
bool g_installed = false;

// Under AddressSanitizer SQLite stays on the sanitizer's malloc, so misuse of a block is
// still caught.
#if defined(__SANITIZE_ADDRESS__)
#define DM_POOL_SQLITE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DM_POOL_SQLITE 0
#endif
#endif
#ifndef DM_POOL_SQLITE
#define DM_POOL_SQLITE 1
#endif
#if DM_POOL_SQLITE
// Before SQLite starts (it refuses a new allocator once running); a few blocks of every size
// up to two pages, so the first write of a level does not fill the lists mid-frame.
struct Install {
    Install() {
        if (sqlite3_config(SQLITE_CONFIG_MALLOC, &METHODS) != SQLITE_OK) return;
        g_installed = true;
        for (int cls = 0; ClassSize(cls) <= 8192; ++cls) Refill(cls);
    }
} g_install;
#endif

} // namespace

namespace engine {

const sqlite3_mem_methods& SqliteFreeLists() { return METHODS; }
bool SqliteOnFreeLists() { return g_installed; }

} // namespace engine
