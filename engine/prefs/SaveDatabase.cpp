#include "engine/prefs/SaveDatabase.h"

#include <mutex>

namespace engine {
namespace {

std::mutex& InstallMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<SqliteDatabase>& Current() {
    static std::shared_ptr<SqliteDatabase> database;
    return database;
}

} // namespace

std::shared_ptr<SqliteDatabase> SaveDatabase::Shared() {
    std::lock_guard lock(InstallMutex());
    // Made on first use, so a program that never saves never opens SQLite.
    if (!Current()) Current() = std::make_shared<SqliteDatabase>();
    return Current();
}

SqliteDatabase& SaveDatabase::Get() {
    return *Shared();
}

void SaveDatabase::Install(std::shared_ptr<SqliteDatabase> database) {
    std::lock_guard lock(InstallMutex());
    Current() = std::move(database);
}

void SaveDatabase::Reset() {
    Install(nullptr);
}

} // namespace engine
