/*
 * Serves small blocks from free lists, one for each power-of-two class, and passes larger requests
 * to malloc. A 16-byte header before each block records its class or large size, so Release, Size
 * and Resize need only the pointer. Refill cuts a malloc chunk into blocks, and the destructor
 * frees the chunks. The lock guards the lists and the chunk chain; large blocks bypass it.
 */
#include "engine/core/FreeListHeap.h"

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

constexpr size_t SMALLEST = 16;
constexpr size_t HEADER = 16;            // the class (or a large block's size); keeps 16-byte alignment
constexpr size_t CHUNK = 16 * 1024;      // what one refill asks malloc for, at least one block
constexpr uint64_t LARGE = ~uint64_t{0}; // a block of its own from malloc; its size follows
constexpr int CLASSES = FreeListHeap::CLASSES;

constexpr size_t ClassSize(int cls) { return SMALLEST << cls; }

// Picks the smallest class that fits: 100 bytes goes past 16, 32 and 64 to class 3, 128 bytes.
int ClassOf(size_t size) {
    int cls = 0;
    while (cls < CLASSES && ClassSize(cls) < size) ++cls;
    return cls; // CLASSES: too large for a list
}

uint64_t* Header(const void* p) {
    return reinterpret_cast<uint64_t*>(static_cast<unsigned char*>(const_cast<void*>(p)) - HEADER);
}

} // namespace

FreeListHeap::~FreeListHeap() {
    while (_chunks) {
        void* next = *static_cast<void**>(_chunks);
        std::free(_chunks);
        _chunks = next;
    }
}

// The caller holds _lock. Class 0 has a stride of 32, so a chunk yields 512 blocks; class 12
// exceeds CHUNK and gets one.
bool FreeListHeap::Refill(int cls) {
    const size_t stride = HEADER + ClassSize(cls);
    const size_t blocks = stride >= CHUNK ? 1 : CHUNK / stride;
    auto* chunk = static_cast<unsigned char*>(std::malloc(HEADER + stride * blocks));
    if (!chunk) return false;
    *reinterpret_cast<void**>(chunk) = _chunks;
    _chunks = chunk;
    for (size_t i = 0; i < blocks; ++i) {
        // The first HEADER skips the link to the previous chunk, the second the block's own
        // header.
        unsigned char* payload = chunk + HEADER + i * stride + HEADER;
        // Written once: reuse only touches the payload, where a free block keeps its Next, so the
        // class stays valid.
        Header(payload)[0] = static_cast<uint64_t>(cls);
        auto* f = reinterpret_cast<FreeBlock*>(payload);
        f->Next = _free[cls];
        _free[cls] = f;
    }
    return true;
}

void FreeListHeap::Fill(size_t upTo) {
    std::lock_guard lock(_lock);
    for (int cls = 0; cls < CLASSES && ClassSize(cls) <= upTo; ++cls) Refill(cls);
}

void* FreeListHeap::Allocate(size_t size) {
    // A request for 0 bytes still gets a block of its own.
    if (size == 0) size = 1;
    const int cls = ClassOf(size);
    if (cls == CLASSES) {
        const size_t rounded = Roundup(size);
        auto* raw = static_cast<unsigned char*>(std::malloc(HEADER + rounded));
        if (!raw) return nullptr;
        reinterpret_cast<uint64_t*>(raw)[0] = LARGE;
        reinterpret_cast<uint64_t*>(raw)[1] = rounded;
        return raw + HEADER;
    }
    std::lock_guard lock(_lock);
    if (!_free[cls] && !Refill(cls)) return nullptr;
    FreeBlock* f = _free[cls];
    _free[cls] = f->Next;
    return f;
}

size_t FreeListHeap::Size(const void* p) {
    if (!p) return 0;
    const uint64_t* h = Header(p);
    return h[0] == LARGE ? static_cast<size_t>(h[1]) : ClassSize(static_cast<int>(h[0]));
}

size_t FreeListHeap::Roundup(size_t size) {
    const int cls = ClassOf(size ? size : 1);
    return cls == CLASSES ? (size + 15) & ~size_t{15} : ClassSize(cls);
}

void FreeListHeap::Release(void* p) {
    if (!p) return;
    const uint64_t cls = Header(p)[0];
    if (cls == LARGE) {
        // malloc returned the header's address, so that is what free must get.
        std::free(Header(p));
        return;
    }
    std::lock_guard lock(_lock);
    auto* f = static_cast<FreeBlock*>(p);
    f->Next = _free[cls];
    _free[cls] = f;
}

void* FreeListHeap::Resize(void* p, size_t size) {
    if (!p) return Allocate(size);
    if (size == 0) {
        Release(p);
        return nullptr;
    }
    const size_t have = Size(p);
    // A block never shrinks or moves while it fits: one made for 100 bytes holds 128, so resizing
    // to 120 returns the same pointer.
    if (size <= have) return p;
    void* fresh = Allocate(size);
    if (!fresh) return nullptr; // the old block stays the caller's
    // Here have is less than size, so the whole old block fits in the new one.
    std::memcpy(fresh, p, have);
    Release(p);
    return fresh;
}

} // namespace engine
