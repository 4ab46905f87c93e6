#pragma once
#include "engine/scene/Component.h"

#include <string>

namespace engine {
class CanvasGroup;
class Image;
} // namespace engine

namespace framework {

enum class LoadThreadPriority { Low, BelowNormal, Normal, High };
enum class FadeMode { FadeInThenOut, FadeIn, FadeOut, None };

// How a scene change is shown: a loading scene in between, with fades and a progress bar.
struct SceneLoadSettings {
    std::string LoadingSceneName = "loading";
    LoadThreadPriority ThreadPriority = LoadThreadPriority::High;
    bool SecureLoad = true;
    bool InterpolatedProgress = true;
    float BeforeEntryFadeDelay = 0.0f;
    float EntryFadeDuration = 0.25f;
    float AfterEntryFadeDelay = 0.1f;
    float BeforeExitFadeDelay = 0.25f;
    float ExitFadeDuration = 0.2f;
    float ProgressBarSpeed = 5.0f;
    FadeMode Fade = FadeMode::FadeInThenOut;
    bool UnloadAllOpenScenes = true;
};

// Shown by the loading scene: its interface's alpha follows the fade and its bar the progress.
class LoadingScreen : public engine::Component {
public:
    float FadeAlpha = 0.0f;              // 1 covers the screen
    float Progress = 0.0f;               // 0..1 as shown
    engine::CanvasGroup* Fade = nullptr; // the whole screen: cover, bar and caption
    engine::Image* Bar = nullptr;        // a filled image; its fill is the progress

    void Show(float alpha, float progress);
    void OnEnable() override { Show(FadeAlpha, Progress); }
};

// Changes scenes through the loading scene. The fades run on unscaled time, so a
// paused game still loads; headless runs pass them with the frame clock.
class SceneLoader : public engine::Component {
public:
    enum class Stage { Idle, BeforeEntryFade, EntryFade, AfterEntryFade, Loading, BeforeExitFade, ExitFade };

    // Starts the change; a change asked for while one runs replaces its target.
    static void LoadScene(const std::string& sceneName, const SceneLoadSettings& settings = {});
    static bool IsLoading();
    static const std::string& TargetScene();

    void OnUpdate() override;

    Stage CurrentStage() const { return _stage; }

private:
    static SceneLoader* Instance(bool create);
    void Begin(const std::string& sceneName, const SceneLoadSettings& settings);
    void Enter(Stage stage);
    void SetScreen(float alpha, float progress);
    void DoLoad();
    void Finish();

    SceneLoadSettings _settings;
    std::string _target;
    std::string _queued;
    SceneLoadSettings _queuedSettings;
    Stage _stage = Stage::Idle;
    float _stageTime = 0.0f;
    float _shownProgress = 0.0f;
    engine::Scene* _loadingScene = nullptr;
    engine::Scene* _targetScene = nullptr;
};

} // namespace framework
