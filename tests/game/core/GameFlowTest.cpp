/*
 * Checks a level's life from start to end, the haptics, and the choice and running of scene
 * changes. GameBase keeps the level flags as static state: a level starts once, ends once, and
 * needs ResetGame before it can start again. An end runs the callbacks, sends bus events and
 * writes reports, and the tests compare their order through one journal and the log. Scene loads
 * are only requested by the call and then run over many frames, so the tests step the world until
 * the loader is idle before they read the active scene.
 */
#include "GameCoreFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/GameLoader.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace gamecore_test {
namespace {

using engine::HapticPreset;
using engine::Log;
using framework::LevelEventType;

class GameFlowTest : public GameCoreTest {
protected:
    // Listens from construction until the end of the test, so a test's journal starts empty and
    // holds only its own events.
    BusRecorder bus;
};

TEST_F(GameFlowTest, InitReportsSetsTheFrameRateAndLoadsOptions) {
    // The value must be stored before Init, because Init is what reads it into GameOptions.
    Prefs().SetInt("Money", 321);
    GameBase::Init();
    std::string version = GameBase::AppVersion();
    int init = LineIndex(std::string("[game] init:") + version + "/" + GameBase::EngineVersion());
    int events = LineIndex("[events] init");
    int settings = LineIndex("[settings] init");
    // LineIndex gives -1 for a missing line. Once the first index is known to be at least 0, the
    // two comparisons also fail if a later line is absent.
    ASSERT_GE(init, 0);
    EXPECT_LT(init, events);
    EXPECT_LT(events, settings);
    EXPECT_EQ(engine::RenderSettings::TargetFrameRate, 60);
    EXPECT_EQ(engine::RenderSettings::VSyncCount, 0);
    EXPECT_EQ(GameOptions::Money(), 321);
}

TEST_F(GameFlowTest, TheStoredSoundHoldsFromTheStartBeforeAnyLevelAppliesIt) {
    // Off comes first and on second, so the second round also shows that a new Init brings the
    // volume back from 0 to 1.
    for (int disabled : {1, 0}) {
        SCOPED_TRACE(disabled);
        Prefs().SetInt("SoundDisabled", disabled);
        GameBase::Init();
        EXPECT_EQ(framework::SoundManager::Volume(framework::SoundTrack::Master), disabled ? 0.0f : 1.0f);
        if (disabled) {
            EXPECT_EQ(framework::SoundManager::Volume(framework::SoundTrack::Sfx), 0.0f);
        }
    }
}

TEST_F(GameFlowTest, ResetGameClearsFlagsAndLevelCounters) {
    // The grenades field is the count expected after a reset: none on level 0 and one on the later
    // levels tried.
    struct Case {
        int level;
        int grenades;
    };
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{12, 1}}) {
        SCOPED_TRACE(c.level);
        GameOptions::SetLevel(c.level);
        // A started and successfully ended level has its started, finished and success flags set,
        // so the reset has something to clear.
        GameBase::StartGame();
        GameBase::EndGame(true, 1);
        // Each counter gets a value that differs from its reset value; otherwise a counter the
        // reset forgot would pass unseen.
        GameOptions::LevelHeadshot = 4;
        GameOptions::LevelMoney = 90;
        GameOptions::LevelGrenades = 3;
        GameOptions::LevelProgress = 700;
        GameOptions::LevelProgressNum = 2;
        GameOptions::LevelProgressNext = 40;
        GameOptions::LevelFuelBalance = -6;

        GameBase::ResetGame();
        EXPECT_FALSE(GameBase::LevelStarted());
        EXPECT_FALSE(GameBase::LevelFinished());
        EXPECT_FALSE(GameBase::LevelSuccess());
        EXPECT_EQ(GameOptions::LevelHeadshot, 0);
        EXPECT_EQ(GameOptions::LevelMoney, 0);
        EXPECT_EQ(GameOptions::LevelGrenades, c.grenades);
        EXPECT_EQ(GameOptions::LevelProgress, 0);
        EXPECT_EQ(GameOptions::LevelProgressNum, 0);
        // The reset value of this counter is 5, not 0.
        EXPECT_EQ(GameOptions::LevelProgressNext, 5);
        // The fuel balance is the one value here that a reset leaves alone, so it carries over to
        // the next level.
        EXPECT_EQ(GameOptions::LevelFuelBalance, -6);
    }
}

TEST_F(GameFlowTest, StartGameRunsOnceAndShowsTheInLevelDisplay) {
    auto* canvas = Make("Canvas")->AddComponent<UICanvas>();
    // The canvas has to know its in-level group before the start, since starting the game makes
    // that group the active one.
    canvas->Game = Make("Game")->AddComponent<engine::CanvasGroup>();
    int starts = 0;
    GameBase::GameStart.Add([&] { ++starts; });

    GameBase::StartGame();
    EXPECT_TRUE(GameBase::LevelStarted());
    EXPECT_TRUE(GameBase::LevelActive());
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(canvas->Active(), canvas->Game);
    int start = LineIndex("[game] StartGame");
    ASSERT_GE(start, 0);
    EXPECT_LT(start, LineIndex("[events] TrackStartGame"));

    // On a level already started, the call neither raises the callbacks nor logs again.
    GameBase::StartGame();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(Log::Count("[game] StartGame"), 1u);
    EXPECT_EQ(Log::Count("[events] TrackStartGame"), 1u);
}

TEST_F(GameFlowTest, StartGameWithoutCanvasStillStarts) {
    GameBase::StartGame();
    EXPECT_TRUE(GameBase::LevelActive());
}

TEST_F(GameFlowTest, StartGameOnAnEndedLevelDoesNothing) {
    GameBase::StartGame();
    GameBase::EndGame(false, 100);
    // The first start wrote the same line, so the log is cleared to leave only what the second
    // call writes.
    Log::ClearRecent();
    GameBase::StartGame();
    EXPECT_TRUE(GameBase::LevelFinished());
    EXPECT_FALSE(GameBase::LevelActive());
    EXPECT_FALSE(Log::Contains("[game] StartGame"));
}

TEST_F(GameFlowTest, PlayerRemovingItselfOnTheFirstStartIsNotCalledAgain) {
    int calls = 0;
    int id = 0;
    // The callback captures id by reference. It is first run by StartGame, after Add has returned,
    // so id holds the right number by then.
    id = GameBase::GameStart.Add([&] {
        ++calls;
        GameBase::GameStart.Remove(id);
    });
    int others = 0;
    // This one follows the callback that removes itself during the raise. Its count of 2 shows
    // that the removal did not make the first raise skip it.
    GameBase::GameStart.Add([&] { ++others; });

    GameBase::StartGame();
    // Needed because a level starts only once. The reset clears the flags but keeps the registered
    // callbacks.
    GameBase::ResetGame();
    GameBase::StartGame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(others, 2);
    EXPECT_EQ(GameBase::GameStart.Count(), 1u);
}

TEST_F(GameFlowTest, CallbackAddedWhileRaisingWaitsForTheNextRaise) {
    int late = 0;
    bool added = false;
    GameBase::ResourcesChange.Add([&] {
        // The flag limits this to one addition, so the second raise finds exactly one late
        // callback and the count ends at 1.
        if (!added) GameBase::ResourcesChange.Add([&] { ++late; });
        added = true;
    });
    GameBase::ResourcesChangeInvoke();
    EXPECT_EQ(late, 0);
    GameBase::ResourcesChangeInvoke();
    EXPECT_EQ(late, 1);
}

TEST_F(GameFlowTest, RaisingAnEmptyListDoesNothing) {
    GameBase::ResourcesChangeInvoke();
    GameBase::GameEnd.Invoke();
    // Removing an id that was never given out is allowed and changes nothing.
    GameBase::GameEnd.Remove(12345);
    EXPECT_EQ(GameBase::GameEnd.Count(), 0u);
}

TEST_F(GameFlowTest, SuccessfulEndSendsLevelEndThenSaveThenReports) {
    GameOptions::SetLevel(3);
    GameOptions::LevelMoney = 25;
    bool finishedWhenLevelEndArrived = false;
    // Reads the flags at the moment the event arrives. Checking them after EndGame would not show
    // whether they were already set when listeners were told.
    struct CanvasStandIn : engine::EventListener<framework::LevelEvent> {
        bool* seen;
        void OnEvent(const framework::LevelEvent& e) override {
            if (e.EventType == LevelEventType::LevelEnd) *seen = GameBase::LevelFinished() && GameBase::LevelSuccess();
        }
    } canvas;
    canvas.seen = &finishedWhenLevelEndArrived;
    engine::EventBus::AddListener<framework::LevelEvent>(&canvas);
    int ends = 0;
    GameBase::GameEnd.Add([&] {
        ++ends;
        // Writes into the same journal as the bus events, so that one list shows the order of the
        // callback and the events.
        bus.journal.push_back("GameEnd");
    });

    GameBase::StartGame();
    GameBase::EndGame(true, 100);
    // The listener is a local object, so it is taken off the bus while it is still alive.
    engine::EventBus::RemoveListener<framework::LevelEvent>(&canvas);

    EXPECT_TRUE(GameBase::LevelFinished());
    EXPECT_TRUE(GameBase::LevelSuccess());
    EXPECT_TRUE(finishedWhenLevelEndArrived);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(bus.journal, (std::vector<std::string>{"GameEnd", "level:LevelEnd", "game:Save"}));

    // The 25 comes from LevelMoney. The 100 passed to EndGame appears in neither this line nor the
    // next one.
    int coins = LineIndex("[ga] +coins source: 25 from:level/reward");
    int end = LineIndex("[events] TrackEndGame: 3 is: True");
    ASSERT_GE(coins, 0);
    EXPECT_LT(coins, end);
    EXPECT_FALSE(Log::Contains("[game] EndGame")); // only the finish button's form writes it
}

TEST_F(GameFlowTest, OnlyTheFirstEndOfALevelCounts) {
    GameOptions::SetLevel(2);
    GameBase::StartGame();
    GameBase::EndGame(false, 100);
    // The level has already failed, so neither this success nor the finish button's form may turn
    // it into a win.
    GameBase::EndGame(true, 100);
    GameBase::EndGame();

    EXPECT_TRUE(GameBase::LevelFinished());
    EXPECT_FALSE(GameBase::LevelSuccess());
    EXPECT_EQ(bus.LevelEnds(), 1);
    // A failed end sends no Save; only a success does.
    EXPECT_EQ(bus.Named("Save"), 0);
    EXPECT_EQ(Log::Count("[events] TrackEndGame:"), 1u);
    EXPECT_TRUE(Log::Contains("[events] TrackEndGame: 2 is: False"));
    EXPECT_FALSE(Log::Contains("[game] EndGame"));
}

TEST_F(GameFlowTest, FinishButtonEndsWithSuccessAndTheLevelMoney) {
    GameOptions::LevelMoney = 42;
    GameBase::StartGame();
    GameBase::EndGame();
    EXPECT_TRUE(GameBase::LevelSuccess());
    EXPECT_EQ(bus.LevelEnds(), 1);
    EXPECT_EQ(bus.Named("Save"), 1);
    int line = LineIndex("[game] EndGame");
    ASSERT_GE(line, 0);
    EXPECT_LT(line, LineIndex("[ga] +coins source: 42 from:level/reward"));
    EXPECT_LT(LineIndex("[ga] +coins source:"), LineIndex("[events] TrackEndGame: 0 is: True"));

    Log::ClearRecent();
    // A second press finds the level finished, so there is no new log line, level end or save.
    GameBase::EndGame();
    EXPECT_FALSE(Log::Contains("[game] EndGame"));
    EXPECT_EQ(bus.LevelEnds(), 1);
    EXPECT_EQ(bus.Named("Save"), 1);
}

TEST_F(GameFlowTest, LevelCanEndBeforeItStarted) {
    // Ending does not require a start, so the two flags are independent: finished is set while
    // started stays false.
    GameBase::EndGame(false, 100);
    EXPECT_FALSE(GameBase::LevelStarted());
    EXPECT_TRUE(GameBase::LevelFinished());
    EXPECT_FALSE(GameBase::LevelActive());
    EXPECT_EQ(bus.LevelEnds(), 1);
}

TEST_F(GameFlowTest, FlagsSurviveASceneChange) {
    GameBase::StartGame();
    GameBase::LoadMap();
    ASSERT_TRUE(FinishSceneChange());
    // The flags are not tied to a scene, so entering another scene does not reset a running level.
    // That takes ResetGame.
    EXPECT_TRUE(GameBase::LevelActive());
}

// --- haptics

struct HapticCase {
    const char* name;
    std::function<void()> call;
    // An empty list means that the call must play nothing.
    std::vector<engine::RecordingHaptics::Played> expected;
};

std::vector<HapticCase> HapticCases() {
    using P = engine::RecordingHaptics::Played;
    // In each expected entry the last two values are amplitude and frequency, which only the
    // emphasis form uses. DoVibrate is expected as a soft impact, and DoSoundTap plays nothing
    // even while vibration is on.
    return {
        {"DoHaptic", [] { GameBase::DoHaptic(HapticPreset::Success); }, {P{false, HapticPreset::Success, 0, 0}}},
        {"DoHapticEmphasis",
         [] { GameBase::DoHapticEmphasis(0.5f, 0.25f); },
         {P{true, HapticPreset::None, 0.5f, 0.25f}}},
        {"DoVibrate", [] { GameBase::DoVibrate(); }, {P{false, HapticPreset::SoftImpact, 0, 0}}},
        {"LightImpact", [] { GameBase::LightImpact(); }, {P{false, HapticPreset::LightImpact, 0, 0}}},
        {"HeavyImpact", [] { GameBase::HeavyImpact(); }, {P{false, HapticPreset::HeavyImpact, 0, 0}}},
        {"DoSoundTap", [] { GameBase::DoSoundTap(); }, {}},
    };
}

TEST_F(GameFlowTest, HapticsPlayWhileVibrationIsOn) {
    GameOptions::Init();
    for (const auto& c : HapticCases()) {
        SCOPED_TRACE(c.name);
        // A recorder installed for each case starts with an empty log, so the count belongs to
        // this call alone. The checks therefore read rec and not the fixture's haptics pointer.
        auto& rec = engine::Haptics::InstallRecorder();
        c.call();
        // Has to stop the test on a mismatch, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(rec.Log.size(), c.expected.size());
        for (size_t i = 0; i < rec.Log.size(); ++i) {
            EXPECT_EQ(rec.Log[i].Emphasis, c.expected[i].Emphasis);
            EXPECT_EQ(rec.Log[i].Preset, c.expected[i].Preset);
            EXPECT_FLOAT_EQ(rec.Log[i].Amplitude, c.expected[i].Amplitude);
            EXPECT_FLOAT_EQ(rec.Log[i].Frequency, c.expected[i].Frequency);
        }
    }
}

TEST_F(GameFlowTest, NoHapticPlaysWithVibrationOff) {
    Prefs().SetInt("VibrateDisabled", 1);
    // Init reads the stored setting, so it has to follow the line that stores it.
    GameOptions::Init();
    ASSERT_FALSE(GameOptions::Vibrate());
    for (const auto& c : HapticCases()) c.call();
    EXPECT_TRUE(haptics->Log.empty());

    // Switching vibration on takes effect at once, without another Init.
    GameOptions::SetVibrate(true);
    GameBase::LightImpact();
    EXPECT_EQ(haptics->Log.size(), 1u);
}

// --- scene choice

TEST_F(GameFlowTest, LoadSettingsAreTheFixedOnes) {
    auto s = GameBase::LoadSettings();
    EXPECT_EQ(s.ThreadPriority, framework::LoadThreadPriority::High);
    EXPECT_TRUE(s.SecureLoad);
    EXPECT_TRUE(s.InterpolatedProgress);
    EXPECT_FLOAT_EQ(s.BeforeEntryFadeDelay, 0.0f);
    EXPECT_FLOAT_EQ(s.EntryFadeDuration, 0.25f);
    EXPECT_FLOAT_EQ(s.AfterEntryFadeDelay, 0.1f);
    EXPECT_FLOAT_EQ(s.BeforeExitFadeDelay, 0.25f);
    EXPECT_FLOAT_EQ(s.ExitFadeDuration, 0.2f);
    EXPECT_FLOAT_EQ(s.ProgressBarSpeed, 5.0f);
    EXPECT_EQ(s.Fade, framework::FadeMode::FadeInThenOut);
    EXPECT_TRUE(s.UnloadAllOpenScenes);
    // The loading scene must exist in the content, as each scene change passes through it.
    EXPECT_TRUE(engine::SceneManager::Contains(s.LoadingSceneName));
}

TEST_F(GameFlowTest, LoadPicksTheSceneFromTheSavedProgress) {
    struct Case {
        int level;
        const char* character;
        const char* scene;
    };
    // On level 0 the character decides: absent and empty both lead to the character scene, and a
    // chosen one to level_start. From level 1 on the map opens, even if no character is stored.
    const std::vector<Case> cases = {
        {0, nullptr, "character"}, {0, "", "character"}, {0, "man", "level_start"}, {0, "girl", "level_start"},
        {1, nullptr, "map"},       {1, "girl", "map"},   {25, "man", "map"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + "/" + (c.character ? c.character : "(absent)"));
        // Clears both the stored values and the statics read from them, so that a character from
        // one case cannot reach the next.
        engine::Prefs::Reset();
        GameOptions::ResetStatics();
        Log::ClearRecent();
        // Level 0 is tested by leaving the key out, as on a first start.
        if (c.level) Prefs().SetInt("Level", c.level);
        if (c.character) Prefs().SetString("Character", c.character);
        GameOptions::Init();

        GameBase::Load();
        ASSERT_TRUE(FinishSceneChange());
        EXPECT_EQ(ActiveScene(), c.scene);
        EXPECT_TRUE(Log::Contains(std::string("<color=#FFA100>[scene]</color> Loaded: ") + c.scene));
    }
}

TEST_F(GameFlowTest, NamedLoadLogsAndFallsBackToTheRandomLevel) {
    GameOptions::SetLevel(4);
    GameBase::LoadLevel("level_nowhere");
    // The log shows the name as asked for, together with the saved level 4, even though that
    // number plays no part in choosing this scene.
    EXPECT_TRUE(Log::Contains("<color=#FFA100>[base]</color> Loading: level_nowhere: 4"));
    EXPECT_EQ(Log::Count("no scene level_nowhere: it plays level_random"), 1u);
    // The active scene changes during the frames that follow the call, so it means nothing before
    // the loader is idle.
    ASSERT_TRUE(FinishSceneChange());
    EXPECT_EQ(ActiveScene(), "level_random");

    GameBase::LoadLevel("level_start");
    ASSERT_TRUE(FinishSceneChange());
    EXPECT_EQ(ActiveScene(), "level_start");

    // A name that is no plain scene name is just another missing scene.
    GameBase::LoadLevel("../scenes/map");
    ASSERT_TRUE(FinishSceneChange());
    EXPECT_EQ(ActiveScene(), "level_random");
}

TEST_F(GameFlowTest, NumberedLoadFallsBackToGame) {
    GameOptions::SetLevel(5); // the content has no level_5
    GameBase::LoadLevel();
    EXPECT_TRUE(Log::Contains("<color=#FFA100>[base]</color> Loading: level_5: 5"));
    ASSERT_TRUE(FinishSceneChange());
    // A numbered level without a scene falls back to "game", while a named one falls back to
    // level_random.
    EXPECT_EQ(ActiveScene(), "game");

    GameOptions::SetLevel(0);
    GameBase::LoadLevel();
    ASSERT_TRUE(FinishSceneChange());
    EXPECT_EQ(ActiveScene(), "level_start");
}

// A resource folder whose build holds level_0 .. level_32 and the loading scene.
class NumberedLevelsTest : public GameFlowTest {
protected:
    // The copy has to come from the shipped content by its full path, since the new folder starts
    // empty and a scene change needs the loading scene. The root is switched once the files are in
    // place.
    NumberedLevelsTest() {
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::copy_file(std::filesystem::path(DM_CONTENT_DIR) / "scenes" / "loading.scene.json",
                                   dir / "scenes" / "loading.scene.json");
        // The bound is inclusive, so this writes 33 scenes, which matches the range of the draw
        // tested below.
        for (int i = 0; i <= 32; ++i) {
            // The number is put between two raw strings, so level 7 holds a single object named
            // Level7.
            std::ofstream(dir / "scenes" / ("level_" + std::to_string(i) + ".scene.json"))
                << R"({"objects": [{"name": "Level)" << i << R"("}]})";
        }
        engine::Resources::SetRoot(dir.Path());
    }
    std::string LoadNumbered(int level) {
        GameOptions::SetLevel(level);
        GameBase::LoadLevel();
        // An ASSERT cannot be used here because it returns without a value, and this function
        // returns a string.
        EXPECT_TRUE(FinishSceneChange());
        return ActiveScene();
    }
    dmtest::TempDir dir{"levels"};
};

TEST_F(NumberedLevelsTest, LevelsUpTo32LoadTheirOwnNumber) {
    for (int level : {1, 17, 32}) EXPECT_EQ(LoadNumbered(level), "level_" + std::to_string(level));
    EXPECT_TRUE(Log::Contains("<color=#FFA100>[base]</color> Loading: level_32: 32"));
}

TEST_F(NumberedLevelsTest, LevelsAbove32DrawTheSameSceneEveryTime) {
    for (int level : {33, 34, 1000}) {
        SCOPED_TRACE(level);
        std::string first = LoadNumbered(level);
        // Checks the prefix before the number is cut out; 6 is the length of "level_".
        ASSERT_EQ(first.rfind("level_", 0), 0u) << first;
        int number = std::stoi(first.substr(6));
        EXPECT_GE(number, 0);
        EXPECT_LE(number, 32);
        EXPECT_TRUE(Log::Contains("<color=#FFA100>[base]</color> Loading: " + first + ": " + std::to_string(level)));
        // Goes to another scene in between, so the repeat is a real second load and not the scene
        // that was still active.
        LoadNumbered(1);
        EXPECT_EQ(LoadNumbered(level), first);
        // The draw comes from a generator seeded with the level plus 813.
        engine::SeededRandom random(level + 813);
        // The upper bound is exclusive, so the draw lies in 0 to 32. For level 33 the seed is 33 +
        // 813 = 846, which ties the scene to the level number alone.
        EXPECT_EQ(number, random.Next(0, 33));
    }
}

// --- the change itself, through the loading scene

TEST_F(GameFlowTest, SceneChangeGoesThroughTheLoadingSceneAfterTheFades) {
    // This load takes effect at once, which gives the test a known scene to leave. The call after
    // it only requests a change.
    engine::SceneManager::Load("map");
    GameBase::LoadLevel("character");
    EXPECT_EQ(ActiveScene(), "map"); // nothing switches inside the call

    bool sawLoading = false;
    float maxAlpha = 0.0f;
    std::vector<float> bar; // the drawn bar's fill while the screen covers everything
    int frames = 0;
    // The frame limit keeps a change that never finishes from hanging the test.
    while (framework::SceneLoader::IsLoading() && frames < 600) {
        Step();
        ++frames;
        // The loading scene is present for only part of the change, so each frame has to look it
        // up again.
        if (auto* loading = W().FindScene("loading")) {
            sawLoading = true;
            for (auto* root : loading->Roots())
                if (auto* screen = root->GetComponentInChildren<framework::LoadingScreen>(true)) {
                    maxAlpha = std::max(maxAlpha, screen->FadeAlpha);
                    // What the player sees is the content's interface, not the two numbers.
                    ASSERT_NE(screen->Fade, nullptr);
                    ASSERT_NE(screen->Bar, nullptr);
                    EXPECT_FLOAT_EQ(screen->Fade->Alpha, screen->FadeAlpha);
                    // Records the bar only while the screen is fully covered, so the frames of the
                    // two fades do not count.
                    if (screen->FadeAlpha >= 1.0f) bar.push_back(screen->Bar->FillAmount());
                }
        }
    }
    EXPECT_TRUE(sawLoading);
    EXPECT_FLOAT_EQ(maxAlpha, 1.0f);
    ASSERT_FALSE(bar.empty());
    EXPECT_FLOAT_EQ(bar.front(), 0.0f);
    EXPECT_FLOAT_EQ(bar.back(), 1.0f);
    // Together with the first value of 0 and the last of 1, this shows that the bar never moves
    // back. The next check rules out a jump straight from empty to full.
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end())) << "the bar only fills";
    EXPECT_TRUE(std::any_of(bar.begin(), bar.end(), [](float f) { return f > 0.0f && f < 1.0f; }))
        << "it fills over frames the player sees";
    // 0.25 s in, 0.1 s hold, the bar, 0.25 s wait, 0.2 s out: about a second of frames.
    EXPECT_GE(frames, 45);
    EXPECT_LE(frames, 120);
    Step(); // the unloads run at the end of a frame
    EXPECT_EQ(ActiveScene(), "character");
    EXPECT_EQ(W().FindScene("map"), nullptr);
    EXPECT_EQ(W().FindScene("loading"), nullptr);
    EXPECT_EQ(Log::Count("<color=#FFA100>[scene]</color> Loaded: character"), 1u);
}

TEST_F(GameFlowTest, SceneChangeRunsWhileTheGameIsPaused) {
    // With game time stopped, the fades and waits can only finish if they do not depend on the
    // time scale.
    engine::Time::SetTimeScale(0.0f);
    GameBase::LoadMap();
    EXPECT_TRUE(FinishSceneChange(300));
    EXPECT_EQ(ActiveScene(), "map");
    // The scale is global, so it is put back here. The checks above are EXPECTs, so this line is
    // reached even when they fail.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(GameFlowTest, BootSceneLoaderLoadsOnItsFirstFrame) {
    engine::SceneManager::Load("boot");
    GameBase::Init();
    auto* loader = W().FindObjectOfType<GameLoader>(true);
    ASSERT_NE(loader, nullptr);
    // Neither the scene load nor Init may begin the change; it waits for the loader's first frame.
    EXPECT_FALSE(loader->Loading());
    EXPECT_FALSE(framework::SceneLoader::IsLoading());

    Step();
    EXPECT_TRUE(loader->Loading());
    // Nothing is stored in this test, so the level is 0 with no character, and the choice is the
    // character scene.
    EXPECT_EQ(framework::SceneLoader::TargetScene(), "character");
    ASSERT_TRUE(FinishSceneChange());
    // One more frame lets the unload of the boot scene run before it is checked.
    Step();
    EXPECT_EQ(ActiveScene(), "character");
    EXPECT_EQ(W().FindScene("boot"), nullptr);
}

} // namespace
} // namespace gamecore_test
