// Interface: layout, hit tests and the draw list of a canvas of 300 widgets (panels, icons,
// labels) of which 50 labels change every frame, with heap allocations per frame counted;
// and the batches the gallery scene draws with.
#include "engine/camera/Camera.h"
#include "engine/scene/World.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include "app/AllocCounter.h"

#include <vector>

namespace {

struct Board {
    std::vector<engine::Text*> Changing;
};

// 100 cards, each a sliced panel with an icon and a label: 300 widgets.
Board MakeBoard(engine::World& world) {
    Board b;
    engine::GameObject* root = world.CreateObject("Canvas");
    root->AddComponent<engine::Canvas>();
    for (int i = 0; i < 100; ++i) {
        auto* card = world.CreateObject("Card");
        card->GetTransform().SetParent(&root->GetTransform(), false);
        auto* rt = card->AddComponent<engine::RectTransform>();
        rt->AnchorMin = rt->AnchorMax = {0, 1};
        // Ten cards to a row: card 23 is in column 3, row 2, at x = 70 + 360 = 430 and y = -40 -
        // 128 = -168. At 110 by 56, cards are left 10 apart across and 8 down.
        rt->AnchoredPosition = {70.0f + (i % 10) * 120.0f, -40.0f - (i / 10) * 64.0f};
        rt->SizeDelta = {110, 56};
        auto* panel = card->AddComponent<engine::Image>();
        panel->Atlas.Path = "UI/Skin";
        panel->Sprite = "panel";
        panel->Type = engine::ImageType::Sliced;
        auto* icon = world.CreateObject("Icon");
        icon->GetTransform().SetParent(&card->GetTransform(), false);
        auto* irt = icon->AddComponent<engine::RectTransform>();
        irt->AnchoredPosition = {-32, 0};
        irt->SizeDelta = {36, 36};
        auto* img = icon->AddComponent<engine::Image>();
        img->Atlas.Path = "UI/Skin";
        img->Sprite = "fuel";
        auto* label = world.CreateObject("Label");
        label->GetTransform().SetParent(&card->GetTransform(), false);
        auto* lrt = label->AddComponent<engine::RectTransform>();
        lrt->AnchoredPosition = {20, 0};
        lrt->SizeDelta = {64, 40};
        auto* text = label->AddComponent<engine::Text>();
        text->FontSize = 20;
        text->SetNumber(i);
        // Even cards only, which gives the 50 labels that Run rewrites.
        if (i % 2 == 0) b.Changing.push_back(text);
    }
    return b;
}

void Run(benchmark::State& state, bool changing) {
    // The root is set before the board is made, because the images name their atlas by a path
    // relative to the content.
    engine::Resources::SetRoot(DM_CONTENT_DIR);
    engine::World world;
    Board board = MakeBoard(world);
    auto& ui = world.EnsureService<engine::UiSystem>();
    // One list serves the warm-up and all measured frames, so storage it has already grown can be
    // used again instead of being allocated per frame.
    engine::UiDrawList list;
    long long n = 0;
    // Warm up: atlases, the font, the buffers.
    for (int i = 0; i < 3; ++i) {
        ui.Layout();
        ui.BuildDrawList(list);
    }
    unsigned long long allocs = 0, frames = 0;
    for (auto _ : state) {
        // The count spans the label changes, the layout, the ray casts and the draw list, so an
        // allocation in any of them shows up in the counter.
        auto before = AllocCount();
        // n runs on from frame to frame, so each label moves on by 50 per frame and never gets the
        // number it already shows. The remainder keeps the text to five digits at most.
        if (changing)
            for (auto* t : board.Changing) t->SetNumber(++n % 100000);
        ui.Layout();
        // Ten points on a falling diagonal, from (100, 700) to (973, 250), so the hit tests land
        // on different parts of the canvas.
        for (int k = 0; k < 10; ++k) benchmark::DoNotOptimize(ui.Raycast({100.0f + k * 97.0f, 700.0f - k * 50.0f}));
        ui.BuildDrawList(list);
        allocs += AllocCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    // Batches and vertices describe the list of the last frame alone; they are not averages.
    state.counters["batches"] = static_cast<double>(list.Batches.size());
    state.counters["vertices"] = static_cast<double>(list.Vertices.size());
}

void BM_UiFrame300WidgetsStill(benchmark::State& state) { Run(state, false); }
// Differs from the still run only by the new label numbers, so the gap between the two times is
// the price of 50 changed texts.
void BM_UiFrame300Widgets50LabelsChanging(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_UiFrame300WidgetsStill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiFrame300Widgets50LabelsChanging)->Unit(benchmark::kMicrosecond);

// The gallery: how many draw calls its canvases need (one per atlas run, not per widget).
void BM_UiGalleryBatches(benchmark::State& state) {
    engine::Resources::SetRoot(DM_CONTENT_DIR);
    engine::World world;
    engine::SceneManager::Load("ui_gallery");
    // The scene gets one world step before the first layout, outside the timed loop.
    world.Step(1.0f / 60.0f);
    auto& ui = world.EnsureService<engine::UiSystem>();
    engine::UiDrawList list;
    for (auto _ : state) {
        ui.Layout();
        ui.BuildDrawList(list);
    }
    state.counters["draw_calls"] = static_cast<double>(list.Batches.size());
    // Dividing by three relies on the list holding three vertices for each triangle, with none
    // shared through an index.
    state.counters["triangles"] = static_cast<double>(list.Vertices.size() / 3);
}
BENCHMARK(BM_UiGalleryBatches)->Unit(benchmark::kMicrosecond);

// The font: what a first screen's text costs to bake (a few faces and sizes, the default since
// sets bake when text first asks for them) against every face at every size at once.
void BakeFont(benchmark::State& state, bool everySet) {
    for (auto _ : state) {
        engine::Font font({engine::Font::DEFAULT_REGULAR, engine::Font::DEFAULT_BOLD, engine::Font::DEFAULT_ITALIC,
                           engine::Font::DEFAULT_BOLD_ITALIC});
        float scale = 1;
        if (everySet) {
            for (bool bold : {false, true})
                for (bool italic : {false, true})
                    for (float px : {14.0f, 18.0f, 24.0f, 32.0f, 44.0f, 60.0f, 80.0f})
                        benchmark::DoNotOptimize(font.Find(U'a', bold, italic, px, scale));
        } else {
            // The boot's screen: a bold title, a line of regular text and bold buttons.
            benchmark::DoNotOptimize(font.Find(U'a', true, false, 44.0f, scale));
            benchmark::DoNotOptimize(font.Find(U'a', false, false, 24.0f, scale));
            benchmark::DoNotOptimize(font.Find(U'a', true, false, 32.0f, scale));
        }
        state.counters["atlas"] = font.AtlasSize();
    }
}
void BM_FontBakeFirstScreen(benchmark::State& state) { BakeFont(state, false); }
void BM_FontBakeEverySet(benchmark::State& state) { BakeFont(state, true); }
BENCHMARK(BM_FontBakeFirstScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FontBakeEverySet)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
