// Writes preferences forever so a test can kill it mid-stream:
//   prefs_writer <data dir> <flush every k writes>
// Carries on from the counter already in the store. After every k-th write it flushes
// and prints the written counter, so each printed number is a promise the test checks.
#include "engine/log/Log.h"
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqlitePreferenceStore.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <data dir> <flush every>\n", argv[0]);
        return 2;
    }
    const int flushEvery = std::atoi(argv[2]);
    if (flushEvery <= 0) return 2;

    auto database = std::make_shared<engine::SqliteDatabase>(argv[1]);
    if (database->InMemory()) return 3;
    engine::SqlitePreferenceStore store(database);

    for (int32_t i = store.GetInt("counter") + 1;; ++i) {
        if (i % 2 != 0) store.SetInt("int." + std::to_string(i), i);
        else store.SetString("str." + std::to_string(i), "value " + std::to_string(i));
        store.SetInt("counter", i);
        if (i % flushEvery == 0) {
            store.Flush();
            std::printf("%d\n", i);
            std::fflush(stdout);
        }
    }
}
