// Every screen of the level canvas at the four window shapes a player meets (a desktop window,
// full HD, and a phone held upright at two sizes), judged by what can be measured: the
// smallest text and button in screen pixels, texts cut or outside the screen, and buttons
// that overlap. Window sizes a player can drag to must lay out without failing.
#include "CanvasFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "framework/managers/GameManager.h"
#include "game/core/JsonRecords.h"
#include "game/ui/UIControlsHelp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace ui_test {
namespace {

struct Shape {
    int w, h;
};
const Shape SHAPES[] = {{1280, 720}, {1920, 1080}, {720, 1280}, {1080, 1920}};

struct Figures {
    float smallestText = 1e9f, smallestButton = 1e9f;
    std::string smallestTextAt, smallestButtonAt;
    std::vector<std::string> cut, outside, overlaps;
};

class ScreenLayout : public CanvasTest {
protected:
    ScreenLayout() {
        gm = Make("GameManager")->AddComponent<framework::GameManager>();
        gm->PauseMenu = W().FindByPath("Canvas/PauseMenu");
    }

    float Alpha(engine::GameObject& o) const {
        float a = 1.0f;
        for (engine::Transform* t = &o.GetTransform(); t; t = t->Parent())
            if (auto* g = t->Owner().GetComponent<engine::CanvasGroup>(); g && g->Enabled()) a *= g->Alpha;
        return a;
    }

    static void Walk(engine::GameObject& o, const std::function<void(engine::GameObject&)>& fn) {
        if (!o.ActiveSelf()) return;
        fn(o);
        for (engine::Transform* c : o.GetTransform().Children()) Walk(c->Owner(), fn);
    }

    // Inside a scroll view a row may run past the screen: it scrolls (its view must not).
    static bool Scrolls(engine::GameObject& o) {
        for (engine::Transform* t = o.GetTransform().Parent(); t; t = t->Parent())
            if (t->Owner().GetComponent<engine::ScrollView>()) return true;
        return false;
    }

    static bool Inside(engine::UiRect r, const Shape& s) {
        constexpr float SLACK = 1.0f;
        return r.Min.x >= -SLACK && r.Min.y >= -SLACK && r.Max.x <= s.w + SLACK && r.Max.y <= s.h + SLACK;
    }

    Figures Measure(const Shape& s) {
        engine::Screen::SetSize(s.w, s.h);
        auto& ui = W().EnsureService<engine::UiSystem>();
        // Twice: the first layout moves the upright boxes in, the second places their children.
        ui.Layout();
        ui.Layout();
        engine::UiDrawList list;
        ui.BuildDrawList(list); // texts size themselves while they are drawn
        float scale = canvas->Owner().GetComponent<engine::Canvas>()->ScaleFactor();
        Figures f;
        std::vector<std::pair<engine::Pressable*, engine::UiRect>> buttons;
        Walk(canvas->Owner(), [&](engine::GameObject& o) {
            if (Alpha(o) < 0.05f) return;
            auto* rt = o.GetComponent<engine::RectTransform>();
            if (!rt || rt->Culled()) return;
            if (auto* t = o.GetComponent<engine::Text>();
                t && t->Enabled() && !t->Value().empty() && t->Value().find_first_not_of(' ') != std::string::npos) {
                float px = t->AppliedSize() * scale;
                if (px < f.smallestText) {
                    f.smallestText = px;
                    f.smallestTextAt = o.Path();
                }
                if (!t->Metrics().Fits) f.cut.push_back(o.Path());
                if (!Scrolls(o) && !Inside(rt->WorldRect(), s)) f.outside.push_back(o.Path());
            }
            auto* p = o.GetComponent<engine::Pressable>();
            if (p && p->IsInteractable() && ui.GroupsInteractable(o) && ui.Reaches(*p)) {
                engine::UiRect r = rt->WorldRect();
                float side = std::min(r.Max.x - r.Min.x, r.Max.y - r.Min.y);
                if (side < f.smallestButton) {
                    f.smallestButton = side;
                    f.smallestButtonAt = o.Path();
                }
                if (!Scrolls(o) && !Inside(r, s)) f.outside.push_back(o.Path());
                buttons.emplace_back(p, r);
            }
        });
        for (size_t i = 0; i < buttons.size(); ++i)
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                engine::UiRect a = buttons[i].second, b = buttons[j].second;
                float dx = std::min(a.Max.x, b.Max.x) - std::max(a.Min.x, b.Min.x);
                float dy = std::min(a.Max.y, b.Max.y) - std::max(a.Min.y, b.Min.y);
                if (dx > 1.0f && dy > 1.0f)
                    f.overlaps.push_back(buttons[i].first->Owner().Path() + " / " + buttons[j].first->Owner().Path());
            }
        return f;
    }

    framework::GameManager* gm = nullptr;
};

std::string Join(const std::vector<std::string>& v) {
    std::string out;
    for (auto& s : v) out += (out.empty() ? "" : ", ") + s;
    return out;
}

struct ScreenCase {
    const char* name;
    std::function<void(UICanvas&, framework::GameManager&, engine::World&)> show;
};

const ScreenCase SCREENS[] = {
    {"map menu",
     [](UICanvas& c, framework::GameManager&, engine::World&) {
         c.SetActive(c.Menu);
         c.Travel->Owner().SetActive(true);
         c.TravelBg->SetActive(true);
     }},
    {"shop", [](UICanvas& c, framework::GameManager&, engine::World&) { c.SetActive(c.Shop); }},
    {"settings", [](UICanvas& c, framework::GameManager&, engine::World&) { c.SetActive(c.Settings); }},
    {"level HUD",
     [](UICanvas& c, framework::GameManager&, engine::World&) {
         GameOptions::LevelGrenades = 3;
         c.StartGame();
         c.ShowFinishButton();
     }},
    {"pause menu",
     [](UICanvas& c, framework::GameManager& gm, engine::World&) {
         c.StartGame();
         gm.Pause(framework::PauseMethods::PauseMenu);
     }},
    {"pause question",
     [](UICanvas& c, framework::GameManager& gm, engine::World&) {
         c.StartGame();
         gm.Pause(framework::PauseMethods::PauseMenu);
         c.OnPauseRestart();
     }},
    {"settings over the pause",
     [](UICanvas& c, framework::GameManager& gm, engine::World&) {
         c.StartGame();
         gm.Pause(framework::PauseMethods::PauseMenu);
         c.OnPauseSettings();
     }},
    {"first controls card",
     [](UICanvas& c, framework::GameManager&, engine::World&) {
         engine::Prefs::Get().DeleteKey(UIControlsHelp::SEEN_KEY);
         c.StartGame();
     }},
    {"controls card",
     [](UICanvas& c, framework::GameManager& gm, engine::World& w) {
         c.StartGame();
         gm.Pause(framework::PauseMethods::PauseMenu);
         w.FindObjectOfType<UIControlsHelp>(true)->Show();
     }},
    {"upgrade offer",
     [](UICanvas& c, framework::GameManager&, engine::World&) {
         CResources::LoadFromJson<UpgradesJson>("upgrades");
         c.StartGame();
         c.ShowUpgrade();
     }},
    {"results, won",
     [](UICanvas& c, framework::GameManager&, engine::World&) {
         c.StartGame();
         c.FinishGame(true, 120);
     }},
    {"results, lost",
     [](UICanvas& c, framework::GameManager&, engine::World&) {
         c.StartGame();
         c.DeathMoment = 0.0f;
         c.FinishGame(false, 40);
     }},
};

TEST_F(ScreenLayout, EveryScreenReadsAndTakesTapsAtEveryShape) {
    for (const ScreenCase& screen : SCREENS) {
        for (const Shape& s : SHAPES) {
            // A fresh canvas for each picture, as the screen would be met in play.
            ResetGame();
            GameOptions::Init();
            W().Destroy(&canvas->Owner());
            Step();
            canvas = SpawnCanvas();
            gm->PauseMenu = &canvas->Owner().GetTransform().Find("PauseMenu")->Owner();
            if (gm->Paused()) gm->UnPause();
            // The first level's controls card would cover every in-level screen: read already.
            engine::Prefs::Get().SetInt(UIControlsHelp::SEEN_KEY, 1);
            screen.show(*canvas, *gm, W());
            Step(90); // the panels' fades and pops run their course
            Figures f = Measure(s);
            // What a phone held upright at 720 points across needs, grown with the screen.
            float grow = static_cast<float>(std::min(s.w, s.h)) / 720.0f;
            std::string at = std::string(screen.name) + " at " + std::to_string(s.w) + "x" + std::to_string(s.h);
            std::printf("layout: %-26s %4dx%-4d smallest text %5.1f px (%s), smallest button %5.1f px (%s), "
                        "cut %zu, outside %zu, overlaps %zu\n",
                        screen.name, s.w, s.h, f.smallestText, f.smallestTextAt.c_str(), f.smallestButton,
                        f.smallestButtonAt.c_str(), f.cut.size(), f.outside.size(), f.overlaps.size());
            EXPECT_GE(f.smallestText, 18.0f * grow - 0.01f) << at << ": " << f.smallestTextAt;
            EXPECT_GE(f.smallestButton, 48.0f * grow - 0.01f) << at << ": " << f.smallestButtonAt;
            EXPECT_TRUE(f.cut.empty()) << at << ": text cut in " << Join(f.cut);
            EXPECT_TRUE(f.outside.empty()) << at << ": off the screen: " << Join(f.outside);
            EXPECT_TRUE(f.overlaps.empty()) << at << ": buttons on top of each other: " << Join(f.overlaps);
            if (gm->Paused()) gm->UnPause();
        }
    }
}

TEST_F(ScreenLayout, OddWindowSizesLayOutWithoutFailing) {
    canvas->SetActive(canvas->Settings);
    for (Shape s : {Shape{320, 240}, Shape{4000, 300}, Shape{300, 4000}, Shape{1, 1}}) {
        engine::Screen::SetSize(s.w, s.h);
        W().EnsureService<engine::UiSystem>().Layout();
        float scale = canvas->Owner().GetComponent<engine::Canvas>()->ScaleFactor();
        EXPECT_TRUE(std::isfinite(scale) && scale > 0.0f) << s.w << "x" << s.h;
        engine::UiRect r = canvas->Owner().GetComponent<engine::RectTransform>()->WorldRect();
        EXPECT_NEAR(r.Max.x - r.Min.x, static_cast<float>(s.w), 0.5f) << "the root covers the screen";
        EXPECT_NEAR(r.Max.y - r.Min.y, static_cast<float>(s.h), 0.5f);
    }
}

} // namespace
} // namespace ui_test
