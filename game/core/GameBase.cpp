/*
 * Drives a level from reset through start to end and chooses which scene loads next. ResetGame
 * clears the flags, StartGame and EndGame each act once until the next reset, and listeners hear
 * of both through the static callback lists. Progress comes from GameOptions, whose level number
 * steers the scene choice. Every scene change ends in LoadScene with the same settings.
 */
#include "game/core/GameBase.h"

#include "engine/core/Statics.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneManager.h"
#include "framework/events/GameEvent.h"
#include "framework/events/LevelEvent.h"
#include "framework/scenes/SceneLoader.h"
#include "game/core/DayStart.h"
#include "game/core/GameEventNames.h"
#include "game/core/GameEvents.h"
#include "game/core/GameOptions.h"
#include "game/core/LevelUpgrades.h"

using engine::Log;

const char* GameBase::AppVersion() { return DM_VERSION; }
const char* GameBase::EngineVersion() { return DM_VERSION; }

void GameBase::Init() {
    Log::Info(std::string("[game] init:") + AppVersion() + "/" + EngineVersion());
    engine::RenderSettings::TargetFrameRate = 60;
    engine::RenderSettings::VSyncCount = 0;
    GameEvents::Init();
    GameOptions::Init();
}

// Must run before each new level: while _levelStarted is still set from the last one, StartGame
// returns at once.
void GameBase::ResetGame() {
    _levelStarted = _levelFinished = _levelSuccess = false;
    _moneyAtLevelStart = GameOptions::Money();
    GameOptions::LevelHeadshot = 0;
    GameOptions::LevelMoney = 0;
    // Level 0 begins without grenades, every later level with one.
    GameOptions::LevelGrenades = GameOptions::Level() > 0 ? 1 : 0;
    GameOptions::LevelProgress = 0;
    GameOptions::LevelProgressNum = 0;
    GameOptions::LevelProgressNext = 5;
    LevelUpgrades::Reset();
}

void GameBase::StartGame() {
    if (_levelStarted) return;
    Log::Info("[game] StartGame");
    // The flags change before the listeners run, so they already see LevelActive as true and a
    // nested StartGame does nothing.
    _levelStarted = true;
    _levelFinished = false;
    GameStart.Invoke();
    GameEvents::TrackStartGame(GameOptions::Level());
}

void GameBase::EndGame() {
    if (_levelFinished) return;
    Log::Info("[game] EndGame");
    // Ending without arguments counts as a win, scored with the money collected in the level.
    EndGame(true, GameOptions::LevelMoney);
}

void GameBase::EndGame(bool success, int score) {
    if (_levelFinished) return;
    // Set before the notifications, so a listener that calls EndGame again returns early and the
    // level is saved and tracked once.
    _levelFinished = true;
    _levelSuccess = success;
    GameEnd.Invoke();
    framework::LevelEvent::Trigger(framework::LevelEventType::LevelEnd);
    if (success) {
        // What the day began with, so a retry of this win can take its saves back.
        DayStart::Keep(GameOptions::Level());
        framework::GameEvent::Trigger(GameEventNames::SAVE);
    }
    GameEvents::TrackCoinsSource(GameOptions::LevelMoney, "level", "reward");
    GameEvents::TrackEndGame(GameOptions::Level(), success, score);
}

framework::SceneLoadSettings GameBase::LoadSettings() {
    framework::SceneLoadSettings s;
    s.ThreadPriority = framework::LoadThreadPriority::High;
    s.SecureLoad = true;
    s.InterpolatedProgress = true;
    s.BeforeEntryFadeDelay = 0.0f;
    s.EntryFadeDuration = 0.25f;
    s.AfterEntryFadeDelay = 0.1f;
    s.BeforeExitFadeDelay = 0.25f;
    s.ExitFadeDuration = 0.2f;
    s.ProgressBarSpeed = 5.0f;
    s.Fade = framework::FadeMode::FadeInThenOut;
    s.UnloadAllOpenScenes = true;
    return s;
}

void GameBase::LoadScene(const std::string& sceneName) { framework::SceneLoader::LoadScene(sceneName, LoadSettings()); }

// Past level 0 the player goes to the map. At level 0 an empty character leads to the character
// scene, a chosen one straight to level_start.
void GameBase::Load() {
    if (GameOptions::Level() != 0) {
        LoadMap();
        return;
    }
    LoadLevel(GameOptions::Character().empty() ? "character" : "level_start");
}

void GameBase::LoadMap() { LoadScene("map"); }

void GameBase::LoadLevel(const std::string& sceneName) {
    Log::Info("<color=#FFA100>[base]</color> Loading: " + sceneName + ": " + std::to_string(GameOptions::Level()));
    // Returning LoadScene's void result ends the function here, so the fallback scene below loads
    // only for a name the scene manager does not know.
    if (engine::SceneManager::Contains(sceneName)) return LoadScene(sceneName);
    Log::Info("<color=#FFA100>[base]</color> no scene " + sceneName + ": it plays level_random");
    LoadScene("level_random");
}

void GameBase::LoadLevel() {
    int level = GameOptions::Level();
    std::string name;
    if (level == 0) {
        name = "level_start";
    } else if (level > 32) {
        // Levels 1 to 32 have scene names of their own. Beyond that the number is drawn from a
        // generator seeded by the level, such as 853 for level 40, so the pick depends on the
        // level and not on when it is loaded.
        engine::SeededRandom random(level + 813);
        name = "level_" + std::to_string(random.Next(0, 33));
    } else {
        name = "level_" + std::to_string(level);
    }
    Log::Info("<color=#FFA100>[base]</color> Loading: " + name + ": " + std::to_string(level));
    // A name without a scene falls back to the "game" scene.
    LoadScene(engine::SceneManager::Contains(name) ? name : "game");
}

void GameBase::DoHaptic(engine::HapticPreset type) {
    // The presets below all pass through here, so the player's vibration setting is checked in one
    // place for them. DoHapticEmphasis makes its own check.
    if (GameOptions::Vibrate()) engine::Haptics::PlayPreset(type);
}

void GameBase::DoHapticEmphasis(float amplitude, float frequency) {
    if (GameOptions::Vibrate()) engine::Haptics::PlayEmphasis(amplitude, frequency);
}

void GameBase::DoVibrate() { DoHaptic(engine::HapticPreset::SoftImpact); }
void GameBase::LightImpact() { DoHaptic(engine::HapticPreset::LightImpact); }
void GameBase::HeavyImpact() { DoHaptic(engine::HapticPreset::HeavyImpact); }

// Drops the listeners along with the flags, so callbacks registered in an earlier run are not
// invoked in the next. Anything that listens must register again afterwards.
void GameBase::ResetStatics() {
    _levelStarted = _levelFinished = _levelSuccess = false;
    ResourcesChange.Clear();
    GameStart.Clear();
    GameEnd.Clear();
    DayStart::ResetStatics();
    LevelUpgrades::Reset();
}

DM_RESET_STATICS(&GameBase::ResetStatics);
