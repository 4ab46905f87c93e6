// Counts heap allocations so --stats can report allocations per frame.
//
// The count is taken at malloc itself, so the libraries' own allocations (physics,
// navigation, the save database, the C++ runtime) are seen as well as our operator new.
// Each thread keeps its own count: a frame is read on the thread that steps the world, and
// the sound mixer's or the GL driver's threads do not leak into it.
#include "app/AllocCounter.h"

#include <unistd.h>
#ifdef __EMSCRIPTEN__
// The browser has no backtraces: an allocation is counted, never caught.
namespace {
int backtrace(void**, int) { return 0; }
void backtrace_symbols_fd(void* const*, int, int) {}
} // namespace
#else
#include <execinfo.h>
#endif

#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define DM_ALLOC_SANITIZED 1
#elif defined(__EMSCRIPTEN__)
// Emscripten's malloc has no second name to hand on to: operator new is counted, as under
// the sanitizer.
#define DM_ALLOC_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DM_ALLOC_SANITIZED 1
#endif
#endif

namespace {
// Static TLS of the program itself: reading it never allocates, even inside malloc.
#define DM_TLS thread_local __attribute__((tls_model("initial-exec")))
DM_TLS unsigned long long t_allocs = 0;
constexpr int STACK_DEPTH = 24;
DM_TLS bool t_catch = false;
DM_TLS bool t_catching = false;
DM_TLS int t_depth = 0;
DM_TLS void* t_stack[STACK_DEPTH];

inline void Counted() {
    ++t_allocs;
    if (t_catch && !t_catching) {
        // backtrace itself may allocate (its first call loads the unwinder).
        t_catching = true;
        t_depth = backtrace(t_stack, STACK_DEPTH);
        t_catch = false;
        t_catching = false;
    }
}
} // namespace

unsigned long long AllocCount() { return t_allocs; }
void CountAllocation() { Counted(); }

void CatchNextAllocation() {
    static DM_TLS bool warmed = false;
    if (!warmed) {
        void* one[1];
        t_catching = true;
        backtrace(one, 1); // loads the unwinder now rather than inside a counted frame
        t_catching = false;
        warmed = true;
    }
    t_depth = 0;
    t_catch = true;
}

bool PrintCaughtAllocation(std::FILE* out) {
    t_catch = false;
    if (t_depth <= 0) return false;
    std::fflush(out);
    // The first two entries are this counter and the allocator it sits in.
    int skip = t_depth > 2 ? 2 : 0;
    backtrace_symbols_fd(t_stack + skip, t_depth - skip, fileno(out));
    t_depth = 0;
    return true;
}

#ifndef DM_ALLOC_SANITIZED
// glibc's allocator under its second name; the program's malloc below takes the place of
// the library's for every shared object in the process.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
void* __libc_memalign(std::size_t align, std::size_t size);

void* malloc(std::size_t size) {
    Counted();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    Counted();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    // Shrinking or freeing through realloc is not a new allocation worth a count.
    if (!p || size > 0) Counted();
    return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t align, std::size_t size) {
    Counted();
    return __libc_memalign(align, size);
}
void* aligned_alloc(std::size_t align, std::size_t size) {
    Counted();
    return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) {
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return 22; // EINVAL
    Counted();
    void* p = __libc_memalign(align, size);
    if (!p) return 12; // ENOMEM
    *out = p;
    return 0;
}
}
#else
// Under AddressSanitizer malloc belongs to the sanitizer; only operator new is counted.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    Counted();
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Counted();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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
    Counted();
    if (void* p = AlignedAlloc(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    Counted();
    return AlignedAlloc(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t& t) noexcept {
    return operator new(size, align, t);
}
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#endif
