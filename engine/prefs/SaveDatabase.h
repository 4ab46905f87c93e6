#pragma once
#include "engine/prefs/SqliteDatabase.h"

#include <memory>

namespace engine {

// The database the framework's saves go to: the program installs the one it opened for
// the preferences; until then (tests, tools) it is a database in memory.
class SaveDatabase {
public:
    static SqliteDatabase& Get();
    static std::shared_ptr<SqliteDatabase> Shared();
    static void Install(std::shared_ptr<SqliteDatabase> database);
    // Back to a fresh in-memory database (test fixtures).
    static void Reset();
};

} // namespace engine
