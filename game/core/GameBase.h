#pragma once
#include "engine/haptics/Haptics.h"
#include "game/core/CallbackList.h"

#include <functional>
#include <string>
#include <vector>

namespace framework {
struct SceneLoadSettings;
}

// The static spine of the game: start-up, the level flags and notifications, the
// end of a level, the choice of the next scene and the haptic operations.
class GameBase {
public:
    static inline CallbackList ResourcesChange;
    // Raised when a level starts; the level canvas switches to the in-level display on it.
    static inline CallbackList GameStart;
    static inline CallbackList GameEnd;

    static bool LevelStarted() { return _levelStarted; }
    static bool LevelFinished() { return _levelFinished; }
    static bool LevelSuccess() { return _levelSuccess; }
    static bool LevelActive() { return _levelStarted && !_levelFinished; }
    // The stored money when the level scene was made: what the level paid is the change since.
    static int MoneyAtLevelStart() { return _moneyAtLevelStart; }

    static void Init();
    static void ResetGame();
    static void StartGame();
    static void EndGame();
    static void EndGame(bool success, int score);
    static void Load();
    static void LoadMap();
    static void LoadLevel();
    static void LoadLevel(const std::string& sceneName);
    static void ResourcesChangeInvoke() { ResourcesChange.Invoke(); }

    static void DoHaptic(engine::HapticPreset type);
    static void DoHapticEmphasis(float amplitude, float frequency);
    static void DoVibrate();
    static void LightImpact();
    static void HeavyImpact();
    static void DoSoundTap() {}

    // The settings every scene change uses.
    static framework::SceneLoadSettings LoadSettings();
    static const char* AppVersion();
    static const char* EngineVersion();
    static void ResetStatics();

private:
    static void LoadScene(const std::string& sceneName);
    static inline bool _levelStarted = false;
    static inline bool _levelFinished = false;
    static inline bool _levelSuccess = false;
    static inline int _moneyAtLevelStart = 0;
};
