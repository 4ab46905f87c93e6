// The renderer's per-frame CPU cost: the arena at 1,000 agents, a scene of 2,000 static
// renderers beside a growing number of components that draw nothing, and "level_test" at its
// live-zombie cap seen through its own camera. "Prepare" is the CPU half of a frame, collecting
// what to draw in instance order (no GL); "Frame" is a whole Render into a hidden 1280x720
// window (needs a display: run under xvfb-run; skipped without one).
#include "client/Renderer.h"
#include "engine/camera/Camera.h"
#include "engine/core/LaunchOptions.h"
#include "engine/scene/World.h"
#include "engine/model/Model.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderers.h"
#include "engine/resources/Resources.h"
#include "engine/scene/LayerTable.h"
#include "engine/scene/SceneManager.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <functional>
#include <memory>

#include "LevelRun.h"
#include "app/AllocCounter.h"

namespace {

// A component that draws nothing: colliders, scripts and the like in a real scene.
class Idle : public engine::Component {};

client::ViewPoint View() {
    client::ViewPoint v;
    v.Eye = {50.0f, 40.0f, -30.0f};
    v.View = glm::lookAtLH(v.Eye, glm::vec3(50.0f, 0.0f, 40.0f), glm::vec3(0, 1, 0));
    v.Projection = glm::perspectiveLH_ZO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 500.0f);
    return v;
}

struct Scene {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    client::ViewPoint view = View();
    // Fog and outline are global: what a level turned on would load the next scene's frames.
    Scene() { engine::RenderPipeline::Reset(); }

    static std::unique_ptr<Scene> Arena(int agents) {
        auto s = std::make_unique<Scene>();
        engine::Resources::SetRoot(DM_CONTENT_DIR);
        engine::LayerTable::Load();
        s->world->EnsureService<engine::LaunchOptions>().Set("agents", std::to_string(agents));
        engine::SceneManager::Load("arena");
        s->world->RunFrames(3);
        return s;
    }

    // Cubes, spheres and parts of a blocky model in a grid; idle components on objects of their own.
    static std::unique_ptr<Scene> Static(int renderers, int idle) {
        auto s = std::make_unique<Scene>();
        engine::Resources::SetRoot(DM_CONTENT_DIR);
        engine::World& w = *s->world;
        const char* meshes[] = {"Cube", "Sphere", "Cube", "Models/Zombie/Head"};
        for (int i = 0; i < renderers; ++i) {
            auto* obj = w.CreateObject("R" + std::to_string(i));
            obj->GetTransform().SetPosition(
                {static_cast<float>(i % 50) * 2.0f, 0.0f, static_cast<float>(i / 50) * 2.0f});
            auto* r = obj->AddComponent<engine::MeshRenderer>();
            r->SetMesh(meshes[i % 4]);
        }
        for (int i = 0; i < idle; ++i) w.CreateObject("I" + std::to_string(i))->AddComponent<Idle>();
        w.RunFrames(2);
        return s;
    }

    // The level with its crowd at the cap, seen as the player sees it.
    static std::unique_ptr<Scene> LevelAtZombieCap() {
        benchlevel::Fresh();
        auto s = std::make_unique<Scene>();
        engine::SceneManager::Load("level_test");
        GameBase::Init();
        benchlevel::FillToZombieCap(*s->world);
        if (engine::Camera* cam = engine::Camera::Main()) {
            s->view.View = cam->ViewMatrix();
            s->view.Projection = cam->ProjectionMatrix();
            s->view.Eye = cam->GetTransform().Position();
        }
        return s;
    }
};

void Report(benchmark::State& state, unsigned long long allocs) {
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}

void Prepare(benchmark::State& state, Scene& scene) {
    client::Renderer renderer;
    renderer.Prepare(*scene.world, scene.view);
    unsigned long long before = AllocCount();
    for (auto _ : state) renderer.Prepare(*scene.world, scene.view);
    Report(state, AllocCount() - before);
    state.counters["instances"] = static_cast<double>(renderer.SolidInstances());
    state.counters["runs"] = static_cast<double>(renderer.SolidRuns());
}

void BM_PrepareArena(benchmark::State& state) { Prepare(state, *Scene::Arena(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_PrepareArena)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PrepareStatic(benchmark::State& state) {
    Prepare(state, *Scene::Static(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
}
BENCHMARK(BM_PrepareStatic)->Args({2000, 0})->Args({2000, 20000})->Unit(benchmark::kMicrosecond);

void BM_PrepareLevelAtZombieCap(benchmark::State& state) { Prepare(state, *Scene::LevelAtZombieCap()); }
BENCHMARK(BM_PrepareLevelAtZombieCap)->Unit(benchmark::kMicrosecond);

// A hidden window with a GL 3.3 core context, or nothing when there is no display.
struct GlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GlWindow() {
        // No display named: SDL would only probe its drivers (and their libraries keep what they allocate).
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return;
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
    }
    ~GlWindow() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_Quit();
    }
};

// The scene is made only once a context is there, so a run without a display skips quickly.
void Frame(benchmark::State& state, const std::function<std::unique_ptr<Scene>()>& make) {
    GlWindow gl;
    client::Renderer renderer;
    std::string error;
    if (!gl.context || !renderer.Init(error)) {
        state.SkipWithError("no GL 3.3 context (run under xvfb-run)");
        for (auto _ : state) {}
        return;
    }
    auto scene = make();
    renderer.Render(*scene->world, scene->view, 1280, 720);
    unsigned long long before = AllocCount();
    for (auto _ : state) renderer.Render(*scene->world, scene->view, 1280, 720);
    Report(state, AllocCount() - before);
    state.counters["draw_calls"] = renderer.DrawCalls();
}

void BM_FrameArena(benchmark::State& state) {
    Frame(state, [&] { return Scene::Arena(static_cast<int>(state.range(0))); });
}
BENCHMARK(BM_FrameArena)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FrameStatic(benchmark::State& state) {
    Frame(state, [&] { return Scene::Static(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))); });
}
BENCHMARK(BM_FrameStatic)->Args({2000, 0})->Args({2000, 20000})->Unit(benchmark::kMicrosecond);

void BM_FrameLevelAtZombieCap(benchmark::State& state) {
    Frame(state, [] { return Scene::LevelAtZombieCap(); });
}
BENCHMARK(BM_FrameLevelAtZombieCap)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
