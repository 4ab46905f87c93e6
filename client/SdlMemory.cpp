// SDL's own memory, the mixer's included, comes from free lists: the mixer makes a panning
// effect for every positioned sound it starts (and frees it when the sound ends), so each
// shot or groan in a fight would otherwise call malloc.
#include "engine/core/FreeListHeap.h"

#include <SDL.h>

#include <cstring>

namespace {

#if DM_FREE_LISTS && !defined(__EMSCRIPTEN__)
engine::FreeListHeap& Heap() {
    // Never destroyed: SDL frees its last blocks at exit.
    static auto* heap = new engine::FreeListHeap();
    return *heap;
}

void* Allocate(size_t size) { return Heap().Allocate(size); }
void* AllocateZeroed(size_t count, size_t size) {
    if (size && count > SIZE_MAX / size) return nullptr;
    void* p = Heap().Allocate(count * size);
    if (p) std::memset(p, 0, count * size);
    return p;
}
void* Resize(void* p, size_t size) { return Heap().Resize(p, size); }
void Release(void* p) { Heap().Release(p); }

// Before main, so nothing SDL allocated earlier is freed into the lists.
struct Install {
    Install() {
        if (SDL_SetMemoryFunctions(Allocate, AllocateZeroed, Resize, Release) != 0) return;
        // The window and the mixer's start take their share before the first level plays.
        for (int i = 0; i < 4; ++i) Heap().Fill(4096);
    }
} g_install;
#endif

} // namespace
