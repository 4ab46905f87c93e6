// Every screen of the level canvas at the four window shapes a player meets (a desktop window,
// full HD, and a phone held upright at two sizes), judged by what can be measured: the
// smallest text and button in screen pixels, texts cut or outside the screen, and buttons
// that overlap. Window sizes a player can drag to must lay out without failing.
#include "CanvasFixture.h"
#include "MapSceneFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "framework/managers/GameManager.h"
#include "game/core/JsonRecords.h"
#include "game/ui/UIControlsHelp.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIScreenAnchor.h"
#include "game/map/Map.h"
#include "game/map/MapNode.h"
#include "game/map/MapPlace.h"
#include "game/ui/UIMapFrame.h"
#include "engine/camera/Camera.h"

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

float Alpha(engine::GameObject& o) {
    float a = 1.0f;
    for (engine::Transform* t = &o.GetTransform(); t; t = t->Parent())
        if (auto* g = t->Owner().GetComponent<engine::CanvasGroup>(); g && g->Enabled()) a *= g->Alpha;
    return a;
}

void Walk(engine::GameObject& o, const std::function<void(engine::GameObject&)>& fn) {
    if (!o.ActiveSelf()) return;
    fn(o);
    for (engine::Transform* c : o.GetTransform().Children()) Walk(c->Owner(), fn);
}

struct Figures {
    float smallestText = 1e9f, smallestButton = 1e9f;
    std::string smallestTextAt, smallestButtonAt;
    std::vector<std::string> cut, outside, overlaps, badged;
};

class ScreenLayout : public CanvasTest {
protected:
    ScreenLayout() {
        gm = Make("GameManager")->AddComponent<framework::GameManager>();
        gm->PauseMenu = W().FindByPath("Canvas/PauseMenu");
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

    // The goal's star badge stays over every panel of a running level: no text may lie under it.
    bool UnderBadge(engine::GameObject& o, engine::UiRect r) const {
        engine::CanvasGroup* goal = canvas->Goal;
        if (!goal || !goal->Owner().ActiveInHierarchy() || Alpha(goal->Owner()) < 0.05f) return false;
        for (engine::Transform* t = &o.GetTransform(); t; t = t->Parent())
            if (t == &goal->GetTransform()) return false;
        engine::UiRect b = goal->Owner().GetComponent<engine::RectTransform>()->WorldRect();
        return std::min(r.Max.x, b.Max.x) - std::max(r.Min.x, b.Min.x) > 1.0f &&
               std::min(r.Max.y, b.Max.y) - std::max(r.Min.y, b.Min.y) > 1.0f;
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
                if (UnderBadge(o, rt->WorldRect())) f.badged.push_back(o.Path());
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
            EXPECT_TRUE(f.badged.empty()) << at << ": text under the goal's badge: " << Join(f.badged);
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

// The map screens: every place within reach of the next ride (the one stood on, the pulsing
// ones, the chosen one), its ring, its name tag and, once chosen, its price marker must lie on
// the screen and under none of the menu's bars, whatever the shape and wherever the player stands.
class MapLayout : public MapSceneTest {
protected:
    // Screen boxes of what the menu draws over the map (its bars, buttons and the day's row).
    std::vector<std::pair<std::string, engine::UiRect>> Bars() {
        std::vector<std::pair<std::string, engine::UiRect>> out;
        for (const char* root : {"Canvas/Menu", "LevelRow"}) {
            engine::GameObject* o = W().FindByPath(root);
            if (!o || !o->ActiveInHierarchy()) continue;
            Walk(*o, [&](engine::GameObject& e) {
                if (e.Name() == "Places" || e.Name() == "View" || Alpha(e) < 0.05f) return;
                auto* g = e.GetComponent<engine::Graphic>();
                auto* rt = e.GetComponent<engine::RectTransform>();
                if (!g || !g->Enabled() || !rt) return;
                for (engine::Transform* t = &e.GetTransform(); t; t = t->Parent())
                    if (t->Owner().Name() == "Places") return;
                out.emplace_back(e.Path(), rt->WorldRect());
            });
        }
        return out;
    }

    // The screen box of a flat element standing in the scene (a ring, a marker).
    static engine::UiRect OnScreen(engine::RectTransform& rt) {
        engine::Camera* cam = engine::Camera::Main();
        engine::UiRect r = rt.LocalRect(), out{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (glm::vec2 c : {r.Min, r.Max, glm::vec2(r.Min.x, r.Max.y), glm::vec2(r.Max.x, r.Min.y)}) {
            glm::vec3 p = cam->WorldToScreenPoint(glm::vec3(rt.WorldMatrix() * glm::vec4(c, 0.0f, 1.0f)));
            out.Min = glm::min(out.Min, glm::vec2(p));
            out.Max = glm::max(out.Max, glm::vec2(p));
        }
        return out;
    }

    // What is wrong with one box: off the screen, or under a bar.
    static void Judge(const std::string& what, engine::UiRect r, const Shape& s,
                      const std::vector<std::pair<std::string, engine::UiRect>>& bars, std::vector<std::string>& out) {
        if (r.Min.x < -1.0f || r.Min.y < -1.0f || r.Max.x > s.w + 1.0f || r.Max.y > s.h + 1.0f)
            out.push_back(what + " off the screen");
        for (const auto& [path, b] : bars) {
            float dx = std::min(r.Max.x, b.Max.x) - std::max(r.Min.x, b.Min.x);
            float dy = std::min(r.Max.y, b.Max.y) - std::max(r.Min.y, b.Min.y);
            if (dx > 1.0f && dy > 1.0f) out.push_back(what + " under " + path);
        }
    }

    static bool InReach(const MapNode& n) { return n.Current || ((n.IsPossible() || n.IsSelected()) && !n.IsBurned()); }

    engine::GameObject* TagOf(const MapNode& node) {
        for (auto* a : W().FindObjectsOfType<engine::UIScreenAnchor>(true))
            if (a->Target == &node.GetTransform()) return &a->Owner();
        return nullptr;
    }

    // Every place in reach as it shows, and each one's marker once it is chosen.
    std::vector<std::string> Problems(const Shape& s) {
        std::vector<std::string> out;
        std::vector<MapNode*> reach;
        for (MapNode* n : W().FindObjectsOfType<MapNode>())
            if (InReach(*n)) reach.push_back(n);
        if (reach.size() < 2) out.push_back("fewer than two places in reach");
        auto bars = Bars();
        for (MapNode* n : reach) {
            const std::string name = n->Owner().Name();
            engine::GameObject* tag = TagOf(*n);
            auto* tagRect = tag ? tag->GetComponent<engine::RectTransform>() : nullptr;
            if (!tagRect || !tag->ActiveInHierarchy() || tagRect->Culled()) out.push_back(name + ": no name shown");
            else Judge(name + "'s name", tagRect->WorldRect(), s, bars, out);
            if (auto* ring = n->Circle ? n->Circle->Owner().GetComponent<engine::RectTransform>() : nullptr)
                Judge(name + "'s ring", OnScreen(*ring), s, bars, out);
        }
        for (MapNode* n : reach) {
            if (n->Current || !n->Point) continue;
            if (!n->IsSelected() && !n->Press()) continue;
            Step(50); // the marker fades in; RIDE shows
            Settle();
            Judge(n->Owner().Name() + "'s price marker",
                  OnScreen(*n->Point->Owner().GetComponent<engine::RectTransform>()), s, Bars(), out);
        }
        return out;
    }
};

TEST_F(MapLayout, EveryPlaceInReachShowsWithItsNameAndPriceClearOfTheBarsAtEveryShape) {
    // The world map seen from places across its field: the start, both sides, the middle and
    // high up; then the linear map on a few days.
    std::vector<std::string> kinds;
    int seed = 0;
    Open("map", SHAPES[0].w, SHAPES[0].h, 1, "start", "");
    if (auto* map = dynamic_cast<Map*>(MapBase::_instance)) {
        seed = map->Seed;
        for (MapNode* n : map->GeneratedNodes()) kinds.push_back(n->Owner().Name());
    }
    ASSERT_GT(kinds.size(), 20u);
    struct Case {
        std::string scene;
        int level, node;
    };
    std::vector<Case> cases;
    for (int node : {0, 1, 2, 3, 5, 6, 9, 12, 16, 18}) cases.push_back({"map", 3, node});
    for (int level : {1, 6, 15}) cases.push_back({"map_linear", level, -1});
    for (const Case& c : cases) {
        for (const Shape& s : SHAPES) {
            std::string at = c.scene + (c.node >= 0 ? " from place " + std::to_string(c.node) : "") + " on day " +
                             std::to_string(c.level) + " at " + std::to_string(s.w) + "x" + std::to_string(s.h);
            SCOPED_TRACE(at);
            if (c.node >= 0)
                Open(c.scene, s.w, s.h, c.level, kinds[static_cast<size_t>(c.node)],
                     MapPlace{MapSceneTest::RUN, seed, c.node, 0, ""}.Format());
            else Open(c.scene, s.w, s.h, c.level, "start", "");
            if (auto* map = dynamic_cast<Map*>(MapBase::_instance); map && c.node >= 0) {
                EXPECT_EQ(map->CurrentNode(), map->GeneratedNodes()[static_cast<size_t>(c.node)]) << "stands there";
            }
            // The figures of bench/README: the names' smallest text, the shot's pull-back, the tags shown.
            float smallest = 1e9f;
            int shown = 0;
            for (auto* t : W().FindObjectsOfType<engine::UIScreenAnchor>())
                if (auto* text = t->Owner().GetComponentInChildren<engine::Text>();
                    text && !t->Owner().GetComponent<engine::RectTransform>()->Culled()) {
                    ++shown;
                    smallest = std::min(
                        smallest, text->AppliedSize() *
                                      t->Owner().GetComponent<engine::RectTransform>()->GetCanvas()->ScaleFactor());
                }
            auto* frame = W().FindObjectOfType<UIMapFrame>();
            auto problems = Problems(s);
            std::printf("map layout: %-40s names %2d, smallest %4.1f px, pull-back %.2f, problems %zu\n", at.c_str(),
                        shown, smallest, frame ? frame->PullBack() : 0.0f, problems.size());
            EXPECT_TRUE(problems.empty()) << Join(problems);
        }
    }
}

} // namespace
} // namespace ui_test
