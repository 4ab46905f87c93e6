#pragma once

// Heap allocations made through operator new since the program started.
unsigned long long AllocCount();
// Counts one allocation made by a library's own allocator hook.
void CountAllocation();
