// deadmiles: flags, set-up of the services, and the frame loop.
#include "app/AcceptsPress.h"
#include "app/AllocCounter.h"
#include "app/FrameStats.h"
#include "app/Options.h"
#include "app/ProcessClock.h"
#include "app/ScriptMode.h"
#include "client/Client.h"
#include "engine/core/LaunchOptions.h"
#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/PrivateFiles.h"
#include "engine/prefs/SaveDatabase.h"
#include "engine/prefs/SqliteDatabase.h"
#include "game/core/ScreenNotice.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/random/Random.h"
#include "engine/resources/Resources.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "game/core/GameBase.h"
#include "game/core/CResources.h"
#include "game/core/GameOptions.h"
#include "game/core/JsonRecords.h"
#include "game/level/GameLevel.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#ifndef DM_DEFAULT_CONTENT_DIR
// Used when the build defines no folder of its own; ContentDir tries it last.
#define DM_DEFAULT_CONTENT_DIR "content"
#endif

using engine::Log;

namespace {
constexpr int DEFAULT_HEADLESS_FRAMES = 600;
constexpr float HEADLESS_FRAME_TIME = 1.0f / 60.0f;
constexpr int INTERACTIVE_SEARCH_FRAMES = 600;
// --autoplay: the days were played but the store refused them (a full disk).
constexpr int EXIT_NOT_STORED = 5;

// The flag wins, then a content folder in the current directory if it has scenes in it, then the
// built-in path. The result may not exist; main checks that.
std::filesystem::path ContentDir(const Options& o) {
    if (!o.ContentDir.empty()) return o.ContentDir;
    if (std::filesystem::is_directory("content/scenes")) return "content";
    return DM_DEFAULT_CONTENT_DIR;
}
} // namespace

int main(int argc, char** argv) {
    // Where the boot goes, for --stats: program loading, then each step up to the first frame.
    std::vector<std::pair<std::string, double>> bootSteps;
    double bootMark = MsSinceProcessStart();
    bootSteps.emplace_back("exec", bootMark);
    auto lap = [&](std::string name) {
        double now = MsSinceProcessStart();
        bootSteps.emplace_back(std::move(name), now - bootMark);
        bootMark = now;
    };
    Options options;
    std::string error;
    if (!options.Parse(argc, argv, error)) {
        std::cerr << "deadmiles: " << error << "\n" << Options::Usage();
        return 2;
    }
    if (options.Help) {
        std::cout << Options::Usage();
        return 0;
    }
    engine::LogLevel level;
    if (!Log::ParseLevel(options.LogLevel, level)) {
        std::cerr << "deadmiles: unknown log level '" << options.LogLevel << "' (info, warning or error)\n";
        return 2;
    }
    Log::SetLevel(level);
    ScriptMode script;
    if (!options.Script.empty() && !script.Load(options.Script)) return 2;
    if (options.Autoplay > 0) script.LoadAutoplay(options.Autoplay, options.Skill);

    std::error_code ec;
    engine::PrivateFiles::CreateDir(options.DataDir, ec);
    if (ec) std::cerr << "deadmiles: cannot create the data dir " << options.DataDir << ": " << ec.message() << "\n";
    Log::OpenFile((std::filesystem::path(options.DataDir) / "deadmiles.log").string());

    auto content = ContentDir(options);
    if (!std::filesystem::is_directory(content)) {
        Log::Error("[game] no resource folder at " + content.string() + " (use --content DIR)");
        return 2;
    }
    engine::Resources::SetRoot(content);
    engine::LayerTable::Load();

    auto database = std::make_shared<engine::SqliteDatabase>(options.DataDir);
    engine::Prefs::Install(std::make_unique<engine::SqlitePreferenceStore>(database));
    engine::SaveDatabase::Install(database);
    engine::Random::InitState(options.Seed
                                  ? *options.Seed
                                  : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // With a seed, the clock-seeded generators (chunk names, spawns) repeat from run to run too.
    engine::TimeSeededRandom::SetProgramSeed(options.Seed);

    if (!engine::SceneManager::Contains(options.Scene)) {
        Log::Error("[game] no scene '" + options.Scene + "' in " + content.string());
        return 2;
    }

    lap("setup");
    // The allocations of the game's step alone: the bot's, the QA runner's and the drawing's
    // own work around it are left out, windowed as headless. Past the warm-up, the first few
    // frames that allocate say where (the site's call stack on the error stream).
    int allocSitesShown = 0;
    const char* sitesWanted = std::getenv("DM_ALLOC_SITES"); // more of them when hunting allocations
    const int ALLOC_SITES_SHOWN = sitesWanted ? std::max(0, std::atoi(sitesWanted)) : 8;
    int ran = 0; // frames run so far
    unsigned long long stepStart = 0, stepAllocs = 0;
    bool catching = false;
    auto beforeStep = [&] {
        catching = options.Stats && allocSitesShown < ALLOC_SITES_SHOWN &&
                   engine::Time::UnscaledSeconds() >= FrameStats::WARM_UP_SECONDS;
        if (catching) CatchNextAllocation();
        stepStart = AllocCount();
    };
    auto afterStep = [&] {
        stepAllocs = AllocCount() - stepStart;
        if (catching && stepAllocs > 0) {
            std::fprintf(stderr, "alloc: frame %d made %llu allocations, the first from:\n", ran + 1, stepAllocs);
            if (PrintCaughtAllocation(stderr)) ++allocSitesShown;
        }
    };
    // The window comes first so that sounds playing on awake find the mixer.
    std::unique_ptr<client::Client> window;
    if (!options.Headless) {
        client::ClientOptions co;
        co.Width = options.Width;
        co.Height = options.Height;
        co.Fullscreen = options.Fullscreen;
        co.SizeGiven = options.SizeGiven;
        co.Frames = script.Active() ? -1 : options.Frames;
        if (script.Active()) co.BeforeFrame = [&script] { return script.BeforeFrame(); };
        co.BeforeStep = beforeStep;
        co.AfterStep = afterStep;
        co.Screenshot = options.Screenshot;
        co.Fog = options.Fog;
        co.Outline = options.Outline;
        co.DevTools = options.DevTools;
        window = std::make_unique<client::Client>();
        std::string why;
        if (!window->Open(co, why)) {
            Log::Warning("[game] " + why + ": running headless (to play, start it on a desktop with OpenGL 3.3)");
            window.reset();
        }
    }
    if (window)
        for (auto& step : window->OpenSteps()) bootSteps.emplace_back(step.Name, step.Ms);
    bootMark = MsSinceProcessStart();
    if (!window && !options.Screenshot.empty())
        Log::Warning("[game] --screenshot needs the window: no picture is written");
    int frames = options.Frames >= 0 ? options.Frames : (window ? -1 : DEFAULT_HEADLESS_FRAMES);
    int result = 0;

    FrameStats stats(frames);
    std::string levelStats;
    {
        engine::World world;
        if (options.Agents >= 0)
            world.EnsureService<engine::LaunchOptions>().Set("agents", std::to_string(options.Agents));
        if (script.Active()) script.Start(world, window.get());
        engine::SceneManager::Load(options.Scene);
        lap("scene");
        GameBase::Init();
        ScreenNotice::Install(world);
        lap("game");
        // The shop, the weapon set-up and the upgrade offers read these without a fallback.
        if (!GameOptions::WeaponsData())
            Log::Error("[game] the table 'weapons' is missing or does not parse: weapons and the shop cannot work");
        if (!CResources::LoadFromJson<UpgradesJson>("upgrades"))
            Log::Error("[game] the table 'upgrades' is missing or does not parse: upgrade offers cannot work");
        // Without these a level loads but cannot be finished: said at the start, not found out at
        // the bike.
        const std::pair<std::string, const char*> needed[] = {
            {"Items/ItemFuel", "the fuel the bike needs cannot be found or carried"},
            {"Items/" + GameOptions::WEAPON_DEFAULT, "the start weapon cannot be given"},
            {"Player", "no player can be placed in a level"},
            {"PlayerBike", "no bike ends a level"},
        };
        for (const auto& [path, why] : needed)
            if (!engine::Resources::Find(path, {".json"}))
                Log::Error("[game] the resource '" + path + "' is missing: " + why);
        lap("tables");
        for (auto& [name, ms] : bootSteps) stats.AddBootStep(name, ms);
        // The boot's first frame that takes a press, looked for over the first frames only.
        bool interactive = false;
        auto checkInteractive = [&] {
            if (!options.Stats || interactive || ran > INTERACTIVE_SEARCH_FRAMES) return;
            if ((interactive = AcceptsPress(world))) stats.SetInteractiveMs(MsSinceProcessStart());
        };
        if (window) {
            bool shot = window->Run(world, [&](double ms, int drawCalls) {
                if (ran == 0) stats.SetBootMs(MsSinceProcessStart()); // the first frame is on screen
                stats.AddFrame(ms, stepAllocs, engine::Time::UnscaledSeconds() - engine::Time::UnscaledDeltaTime());
                stepAllocs = 0; // a paused frame steps nothing
                stats.AddDrawCalls(drawCalls);
                checkInteractive();
                ++ran;
            });
            if (!shot) result = 1;
        } else {
            for (; script.Active() ? script.BeforeFrame() : ran < frames; ++ran) {
                double startSeconds = engine::Time::UnscaledSeconds();
                beforeStep();
                auto start = std::chrono::steady_clock::now();
                world.Step(HEADLESS_FRAME_TIME);
                auto end = std::chrono::steady_clock::now();
                afterStep();
                if (ran == 0) stats.SetBootMs(MsSinceProcessStart());
                stats.AddFrame(std::chrono::duration<double, std::milli>(end - start).count(), stepAllocs,
                               startSeconds);
                checkInteractive();
            }
        }
        levelStats = GameLevel::StatsText();
        if (script.Active()) result = std::max(result, script.Finish());
        engine::Prefs::Get().FlushAndBackUp();
        // The bot's last day counts only once the store has it.
        if (options.Autoplay > 0 && database->State() != engine::SqliteDatabase::Storage::Saving) {
            std::cout << "autoplay: the progress was not stored (" << ScreenNotice::Current() << ")" << std::endl;
            result = std::max(result, EXIT_NOT_STORED);
        }
        Log::Info("[game] stopped after " + std::to_string(ran) + " frames in scene '" +
                  engine::SceneManager::ActiveSceneName() + "'");
    }
    window.reset();
    if (options.Stats) std::cout << stats.Line() << levelStats << std::endl;
#ifdef __EMSCRIPTEN__
    // The page hears that the run is over (a QA script ended) and how.
    EM_ASM(
        {
            if (Module.dmStopped) Module.dmStopped($0);
        },
        result);
#endif
    return result;
}
