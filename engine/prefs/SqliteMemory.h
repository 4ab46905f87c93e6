#pragma once

struct sqlite3_mem_methods;

namespace engine {

// SQLite's allocator over free lists of blocks in powers of two, so the store's writes in the
// middle of a level allocate nothing once the lists hold what it keeps needing. Installed
// before SQLite starts, except under AddressSanitizer (which keeps SQLite on its own malloc).
const sqlite3_mem_methods& SqliteFreeLists();
// Whether SQLite in this process runs on them.
bool SqliteOnFreeLists();

} // namespace engine
