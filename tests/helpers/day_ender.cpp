// Ends days forever so a test can kill it in the middle of one:   day_ender <data dir>
// Day n is ridden to "place<n>". After each stored day it prints "day <n>", a promise the
// test checks: that day and its place are both on disk.
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "game/core/GameOptions.h"
#include "game/map/DayEnd.h"

#include <cstdio>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data dir>\n", argv[0]);
        return 2;
    }
    auto database = std::make_shared<engine::SqliteDatabase>(argv[1]);
    if (database->InMemory()) return 3;
    engine::Prefs::Install(std::make_unique<engine::SqlitePreferenceStore>(database));
    GameOptions::Init();
    for (;;) {
        GameOptions::LevelMap = "place" + std::to_string(GameOptions::Level() + 1);
        GameOptions::LevelMapSet = true;
        if (!DayEnd::Store()) return 4;
        std::printf("day %d\n", GameOptions::Level());
        std::fflush(stdout);
    }
}
