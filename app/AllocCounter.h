#pragma once
#include <cstdio>

// Heap allocations made on the calling thread since it started (every malloc of the process's
// libraries where the build allows, else operator new only).
unsigned long long AllocCount();
// Counts one allocation made by a library's own allocator hook.
void CountAllocation();
// Keeps the call stack of the next allocation this thread makes, so a frame that should not
// allocate can say where it did.
void CatchNextAllocation();
// Writes the stack caught since CatchNextAllocation, one frame a line, and forgets it; false
// when nothing was caught.
bool PrintCaughtAllocation(std::FILE* out);
