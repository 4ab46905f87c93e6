#pragma once
// A fresh game core on top of a fresh world: statics of the game back to their
// first-start values, in-memory prefs, the real content as the resource folder,
// and a recorder for the bus events the flow sends.
#include "engine/events/EventBus.h"
#include "engine/haptics/Haptics.h"
#include "engine/log/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/random/Random.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "framework/events/GameEvent.h"
#include "framework/events/LevelEvent.h"
#include "framework/scenes/SceneLoader.h"
#include "framework/sound/SoundManager.h"
#include "game/core/CResources.h"
#include "game/core/GameBase.h"
#include "game/core/GameEvents.h"
#include "game/core/GameOptions.h"
#include "game/ui/UICanvas.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace gamecore_test {

// Everything LevelEvent and GameEvent carry, in arrival order.
class BusRecorder : public engine::EventListener<framework::LevelEvent>,
                    public engine::EventListener<framework::GameEvent> {
public:
    BusRecorder() {
        engine::EventBus::AddListener<framework::LevelEvent>(this);
        engine::EventBus::AddListener<framework::GameEvent>(this);
    }
    ~BusRecorder() override {
        engine::EventBus::RemoveListener<framework::LevelEvent>(this);
        engine::EventBus::RemoveListener<framework::GameEvent>(this);
    }
    void OnEvent(const framework::LevelEvent& e) override {
        levelEvents.push_back(e.EventType);
        journal.push_back(std::string("level:") + framework::LevelEventName(e.EventType));
    }
    void OnEvent(const framework::GameEvent& e) override {
        gameEvents.push_back(e.EventName);
        journal.push_back("game:" + e.EventName);
    }
    int LevelEnds() const {
        return static_cast<int>(
            std::count(levelEvents.begin(), levelEvents.end(), framework::LevelEventType::LevelEnd));
    }
    int Named(const std::string& name) const {
        return static_cast<int>(std::count(gameEvents.begin(), gameEvents.end(), name));
    }

    std::vector<framework::LevelEventType> levelEvents;
    std::vector<std::string> gameEvents;
    std::vector<std::string> journal;
};

class GameCoreTest : public dmtest::WorldTest {
protected:
    GameCoreTest() : haptics(&engine::Haptics::InstallRecorder()) { engine::Resources::SetRoot(DM_CONTENT_DIR); }

    static engine::PreferenceStore& Prefs() { return engine::Prefs::Get(); }

    // Log lines from the ring that start with prefix, oldest first.
    static std::vector<std::string> LinesStartingWith(const std::string& prefix) {
        std::vector<std::string> out;
        for (auto& line : engine::Log::RecentTexts())
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }
    // Position of the first line containing text, or -1.
    static int LineIndex(const std::string& text) {
        auto lines = engine::Log::RecentTexts();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
        return -1;
    }

    // Steps until the scene loader is idle again; false when it never gets there.
    bool FinishSceneChange(int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (!framework::SceneLoader::IsLoading()) return true;
            Step();
        }
        return !framework::SceneLoader::IsLoading();
    }
    static std::string ActiveScene() { return engine::SceneManager::ActiveSceneName(); }

    engine::RecordingHaptics* haptics;
};

} // namespace gamecore_test
