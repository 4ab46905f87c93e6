// The store's writes as a level makes them: one key rewritten again and again (a kill's pay),
// in a real database file, with every heap allocation counted (SQLite's own included).
#include "engine/prefs/SqliteDatabase.h"
#include "engine/prefs/SqlitePreferenceStore.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/AllocCounter.h"

namespace {

namespace fs = std::filesystem;

struct TempFolder {
    fs::path Path;
    TempFolder() {
        std::string name = (fs::temp_directory_path() / "dm-bench-prefs-XXXXXX").string();
        if (mkdtemp(name.data())) Path = name;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(Path, ec);
    }
};

void BM_StoreMoneyWrite(benchmark::State& state) {
    TempFolder dir;
    engine::SqlitePreferenceStore store(std::make_shared<engine::SqliteDatabase>(dir.Path));
    const std::string money = "Money";
    int32_t value = 0;
    // The first writes fill the statement cache and the pages the key lives on.
    for (int i = 0; i < 100; ++i) store.SetInt(money, ++value);
    unsigned long long allocs = 0;
    for (auto _ : state) {
        auto before = AllocCount();
        store.SetInt(money, ++value);
        allocs += AllocCount() - before;
    }
    state.counters["allocs/write"] = benchmark::Counter(static_cast<double>(allocs) / state.iterations());
}
BENCHMARK(BM_StoreMoneyWrite)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
