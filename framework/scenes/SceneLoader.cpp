/*
 * Runs a scene change as a chain of timed stages, advanced by OnUpdate. LoadScene finds or creates
 * the loader and passes the request to Begin, which brings up the loading scene and leaves Idle.
 * The updates then set the screen's alpha and bar from the time spent in the stage, load the
 * target while the cover is at full alpha, and fade the cover out. Finish removes the loading
 * scene and starts a change that was queued meanwhile.
 */
#include "framework/scenes/SceneLoader.h"

#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace framework {

using engine::SceneManager;

DM_REGISTER(LoadingScreen) {
    engine::RegisterComponent<LoadingScreen>("LoadingScreen")
        .Field("FadeAlpha", &LoadingScreen::FadeAlpha)
        .Field("Progress", &LoadingScreen::Progress)
        .Field("Fade", &LoadingScreen::Fade)
        .Field("Bar", &LoadingScreen::Bar);
}

void LoadingScreen::Show(float alpha, float progress) {
    // The clamped values are stored as well as applied, so OnEnable can show the last state again.
    // Fade and Bar are both optional.
    FadeAlpha = std::clamp(alpha, 0.0f, 1.0f);
    Progress = std::clamp(progress, 0.0f, 1.0f);
    if (Fade) Fade->Alpha = FadeAlpha;
    if (Bar) Bar->SetFillAmount(Progress);
}

SceneLoader* SceneLoader::Instance(bool create) {
    auto& world = engine::World::Current();
    if (auto* loader = world.FindObjectOfType<SceneLoader>(true)) return loader;
    if (!create) return nullptr;
    // The loader is created in the persistent scene, which DoLoad leaves loaded, so it outlives
    // the scenes it replaces.
    auto* obj = world.CreateObject("SceneLoader", &world.PersistentScene());
    return obj->AddComponent<SceneLoader>();
}

void SceneLoader::LoadScene(const std::string& sceneName, const SceneLoadSettings& settings) {
    Instance(true)->Begin(sceneName, settings);
}

bool SceneLoader::IsLoading() {
    auto* loader = engine::World::HasCurrent() ? Instance(false) : nullptr;
    return loader && loader->_stage != Stage::Idle;
}

const std::string& SceneLoader::TargetScene() {
    static const std::string none;
    auto* loader = engine::World::HasCurrent() ? Instance(false) : nullptr;
    return loader ? loader->_target : none;
}

void SceneLoader::Begin(const std::string& sceneName, const SceneLoadSettings& settings) {
    // An unknown scene is refused before any state changes, so a change already running carries on
    // untouched.
    if (!SceneManager::Contains(sceneName)) {
        engine::Log::Error("[scene] cannot load '" + sceneName + "': the build has no such scene");
        return;
    }
    // Once the target has been loaded it can't be swapped any more, so the request waits in
    // _queued, where a later one overwrites it. Before that point only the target and settings are
    // replaced, while the current stage and the loading scene stay.
    bool pastSwitch = _stage == Stage::Loading || _stage == Stage::BeforeExitFade || _stage == Stage::ExitFade;
    if (pastSwitch) {
        // The new target loads when this change is done.
        _queued = sceneName;
        _queuedSettings = settings;
        return;
    }
    _target = sceneName;
    _settings = settings;
    if (_stage == Stage::Idle) {
        _loadingScene = nullptr;
        // With an empty or unknown loading scene name the pointer stays null. SetScreen then does
        // nothing, but the stages still take their time.
        if (!_settings.LoadingSceneName.empty() && SceneManager::Contains(_settings.LoadingSceneName))
            _loadingScene = SceneManager::Load(_settings.LoadingSceneName, SceneManager::Mode::Additive);
        _shownProgress = 0.0f;
        Enter(Stage::BeforeEntryFade);
    }
}

void SceneLoader::Enter(Stage stage) {
    _stage = stage;
    // Delays and fades are measured from the start of their own stage, so the clock restarts with
    // each one.
    _stageTime = 0.0f;
}

void SceneLoader::SetScreen(float alpha, float progress) {
    if (!_loadingScene) return;
    for (auto* root : _loadingScene->Roots())
        if (auto* screen = root->GetComponentInChildren<LoadingScreen>(true)) screen->Show(alpha, progress);
}

void SceneLoader::DoLoad() {
    auto& world = engine::World::Current();
    // The loading scene has to stay because it is what covers the change, and the persistent scene
    // is kept as well.
    if (_settings.UnloadAllOpenScenes)
        for (auto& s : world.Scenes())
            if (s.get() != _loadingScene && s.get() != &world.PersistentScene()) world.UnloadScene(s.get());
    _targetScene = SceneManager::Load(_target, SceneManager::Mode::Additive);
    if (_targetScene) world.SetActiveScene(_targetScene);
}

void SceneLoader::Finish() {
    auto& world = engine::World::Current();
    if (_loadingScene) world.UnloadScene(_loadingScene);
    _loadingScene = nullptr;
    if (_targetScene) world.SetActiveScene(_targetScene);
    _targetScene = nullptr;
    // Idle must be set before the queued change begins; still in ExitFade, Begin would only queue
    // the request again.
    Enter(Stage::Idle);
    if (!_queued.empty()) {
        std::string next = std::move(_queued);
        // A non-empty _queued is the sign of a waiting request, and a moved-from string is not
        // guaranteed to be empty, so it is cleared explicitly.
        _queued.clear();
        Begin(next, _queuedSettings);
    }
}

void SceneLoader::OnUpdate() {
    if (_stage == Stage::Idle) return;
    _stageTime += engine::Time::UnscaledDeltaTime();
    bool fades = _settings.Fade != FadeMode::None;
    auto done = [&](float duration) { return _stageTime >= duration; };
    switch (_stage) {
    case Stage::BeforeEntryFade:
        SetScreen(0.0f, 0.0f);
        if (done(_settings.BeforeEntryFadeDelay)) Enter(Stage::EntryFade);
        break;
    case Stage::EntryFade: {
        // Without fades the duration is 0, so the cover jumps to full alpha and the stage ends in
        // the same update. Testing d also avoids dividing by zero. With 0.25 seconds, the alpha
        // after 0.1 seconds is 0.4.
        float d = fades ? _settings.EntryFadeDuration : 0.0f;
        SetScreen(d > 0 ? std::min(1.0f, _stageTime / d) : 1.0f, 0.0f);
        if (done(d)) Enter(Stage::AfterEntryFade);
        break;
    }
    case Stage::AfterEntryFade:
        SetScreen(1.0f, 0.0f);
        if (done(_settings.AfterEntryFadeDelay)) {
            DoLoad();
            Enter(Stage::Loading);
        }
        break;
    // At a ProgressBarSpeed of 5 the bar needs 0.2 seconds of unscaled time to fill, and the stage
    // ends when it is full.
    case Stage::Loading: {
        // Loading itself is synchronous; the bar catches up at its own speed.
        if (_settings.InterpolatedProgress)
            _shownProgress =
                std::min(1.0f, _shownProgress + _settings.ProgressBarSpeed * engine::Time::UnscaledDeltaTime());
        else _shownProgress = 1.0f;
        SetScreen(1.0f, _shownProgress);
        if (_shownProgress >= 1.0f) Enter(Stage::BeforeExitFade);
        break;
    }
    case Stage::BeforeExitFade:
        SetScreen(1.0f, 1.0f);
        if (done(_settings.BeforeExitFadeDelay)) Enter(Stage::ExitFade);
        break;
    case Stage::ExitFade: {
        float d = fades ? _settings.ExitFadeDuration : 0.0f;
        SetScreen(d > 0 ? std::max(0.0f, 1.0f - _stageTime / d) : 0.0f, 1.0f);
        if (done(d)) {
            // Logged before Finish, which may start a queued change and overwrite _target.
            engine::Log::Info("<color=#FFA100>[scene]</color> Loaded: " + _target);
            Finish();
        }
        break;
    }
    case Stage::Idle: break;
    }
}

} // namespace framework
