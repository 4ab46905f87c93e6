#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>

// Whether libraries are put on free lists in this build: under AddressSanitizer they stay on
// the sanitizer's malloc, so misuse of a block is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define DM_FREE_LISTS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DM_FREE_LISTS 0
#endif
#endif
#ifndef DM_FREE_LISTS
#define DM_FREE_LISTS 1
#endif

namespace engine {

// A malloc for a library's own memory: blocks of 16 bytes to 64 KiB in powers of two, kept on
// free lists and handed out again, so a library that keeps allocating and freeing the same
// sizes stops calling malloc once the lists hold what it needs. Larger blocks go to malloc.
// Chunks are given back only when the heap goes. Safe from any thread.
class FreeListHeap {
public:
    FreeListHeap() = default;
    // Frees every chunk: whatever was handed out is gone too.
    ~FreeListHeap();
    FreeListHeap(const FreeListHeap&) = delete;
    FreeListHeap& operator=(const FreeListHeap&) = delete;

    static constexpr int CLASSES = 13;
    static constexpr size_t LARGEST = size_t{16} << (CLASSES - 1);

    void* Allocate(size_t size);
    void Release(void* p);
    // realloc's contract: a null block is a new one, a size of 0 frees it.
    void* Resize(void* p, size_t size);
    // What a block from Allocate may hold (at least what was asked for).
    static size_t Size(const void* p);
    // What Allocate(size) would hand out a block of.
    static size_t Roundup(size_t size);
    // Fills the list of every class up to this size once (before the first frame needs them).
    void Fill(size_t upTo);

private:
    struct FreeBlock {
        FreeBlock* Next;
    };
    bool Refill(int cls);

    FreeBlock* _free[CLASSES] = {};
    void* _chunks = nullptr; // each chunk starts with the one made before it
    std::mutex _lock;
};

} // namespace engine
