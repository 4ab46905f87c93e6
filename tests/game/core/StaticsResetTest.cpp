// One reset puts back every static of the game the way a fresh program has it: a static whose
// owner forgot to add its reset would carry one test's state into the next.
#include "engine/core/Statics.h"
#include "engine/events/EventBus.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/events/GameEvent.h"
#include "game/core/CResources.h"
#include "game/core/GameBase.h"
#include "game/core/GameOptions.h"
#include "game/enemies/CrowdPool.h"
#include "game/level/GameLevel.h"
#include "game/map/MapBase.h"
#include "game/ui/UICanvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// One row of the table: dirty gives a static a value a fresh program would not have, fresh tells
// whether it is back to its start, and name says which one failed.
struct StaticCase {
    const char* name;
    std::function<void()> dirty;
    std::function<bool()> fresh;
};

TEST(StaticsReset, PutsBackEveryStaticOfTheGame) {
    // Never dereferenced: only whether the pointer is cleared matters.
    alignas(UICanvas) static unsigned char canvasBytes[sizeof(UICanvas)];
    // Aligned raw bytes give a non-null address without running a GameLevel constructor. Static
    // storage lets the lambdas below name the buffers without a capture.
    alignas(GameLevel) static unsigned char levelBytes[sizeof(GameLevel)];
    alignas(MapBase) static unsigned char mapBytes[sizeof(MapBase)];
    // Only statics with a row here are checked, so a new static of the game needs its own row as
    // well as its reset.
    const StaticCase cases[] = {
        {"stored options", [] { GameOptions::SetMoney(500); }, [] { return GameOptions::Money() == 0; }},
        {"level counters", [] { GameOptions::LevelMoney = 7; }, [] { return GameOptions::LevelMoney == 0; }},
        {"level flags", [] { GameBase::StartGame(); }, [] { return !GameBase::LevelStarted(); }},
        {"start listeners", [] { (void)GameBase::GameStart.Add([] {}); },
         [] { return GameBase::GameStart.Count() == 0; }},
        {"resource cache", [] { CResources::ResourceCache["x"] = nullptr; },
         [] { return CResources::ResourceCache.empty(); }},
        {"live enemies", [] { CrowdPool::LiveZombie = 12; }, [] { return CrowdPool::LiveZombie == 0; }},
        {"the level", [] { GameLevel::_instance = reinterpret_cast<GameLevel*>(levelBytes); },
         [] { return GameLevel::_instance == nullptr; }},
        {"the canvas", [] { UICanvas::_instance = reinterpret_cast<UICanvas*>(canvasBytes); },
         [] { return UICanvas::_instance == nullptr; }},
        {"the map", [] { MapBase::_instance = reinterpret_cast<MapBase*>(mapBytes); },
         [] { return MapBase::_instance == nullptr; }},
        {"bus listeners",
         [] {
             // Static, so the handle outlives this lambda and the end of a scope cannot drop the
             // listener before the reset is put to the test.
             static engine::Subscription kept;
             kept = engine::EventBus::Subscribe<framework::GameEvent>([](const framework::GameEvent&) {});
         },
         [] { return engine::EventBus::ListenerCount<framework::GameEvent>() == 0; }},
        {"log ring", [] { engine::Log::Info("[game] before"); }, [] { return engine::Log::RecentTexts().empty(); }},
    };
    // Clears whatever earlier tests in the same program left behind, so the rows start from a
    // known state.
    engine::Statics::ResetAll();
    // All rows are dirtied before the single reset, so it has to clear them together. The checks
    // use EXPECT, so one static left dirty does not hide the others.
    for (const auto& c : cases) c.dirty();
    engine::Statics::ResetAll();
    for (const auto& c : cases) EXPECT_TRUE(c.fresh()) << c.name;
}

} // namespace
