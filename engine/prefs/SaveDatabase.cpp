#include "engine/prefs/SaveDatabase.h"

#include "engine/core/Statics.h"
namespace engine {
namespace {

std::shared_ptr<SqliteDatabase>& Current() {
    static std::shared_ptr<SqliteDatabase> database;
    return database;
}

} // namespace

std::shared_ptr<SqliteDatabase> SaveDatabase::Shared() {
    // Made on first use, so a program that never saves never opens SQLite.
    if (!Current()) Current() = std::make_shared<SqliteDatabase>();
    return Current();
}

SqliteDatabase& SaveDatabase::Get() { return *Shared(); }

void SaveDatabase::Install(std::shared_ptr<SqliteDatabase> database) { Current() = std::move(database); }

void SaveDatabase::Reset() { Install(nullptr); }

} // namespace engine

DM_RESET_STATICS(&engine::SaveDatabase::Reset);
