// The results screen, the found-item pop-ups and the praise pop-up of the level canvas.
#include "engine/camera/Camera.h"
#include "engine/scene/World.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "framework/managers/GameManager.h"
#include "game/core/GameBase.h"
#include "game/core/GameOptions.h"
#include "game/core/LevelUpgrades.h"
#include "game/level/GameLevel.h"
#include "game/ui/UICanvas.h"
#include "game/ui/UIHeadshot.h"
#include "game/ui/UIFound.h"
#include "game/ui/UILevelLootList.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cstdio>
#include <string_view>

using engine::Log;

namespace {

// Accepts null, so a widget the scene left out is skipped.
template <class C> void Show(C* component, bool show) {
    if (component) component->Owner().SetActive(show);
}

std::string Str(long long n) { return std::to_string(n); }

// The TOTAL panel's text, formatted in place: the results show in the middle of a frame.
std::string_view TotalText(char (&out)[320], long long headshots, long long price, long long money) {
    int n = headshots <= 0 ? std::snprintf(out, sizeof out, "<size=130%%>Headshots\n%lld</size>\n", headshots)
                           : std::snprintf(out, sizeof out,
                                           "<size=130%%>Headshots\n%lldx%lld = <color=green>%lld</color>$</size>\n",
                                           headshots, price, headshots * price);
    n += std::snprintf(out + n, sizeof out - static_cast<size_t>(n),
                       "Zombie Kills\t%lld$\n<size=160%%>TOTAL\t<color=green>%lld</color>$</size>",
                       money - headshots * price, money);
    return {out, std::min(static_cast<size_t>(n), sizeof out - 1)};
}

const engine::Color STAR_ON{1.0f, 0.72f, 0.2f, 1.0f};
const engine::Color STAR_OFF{0.25f, 0.25f, 0.28f, 0.6f};

} // namespace

int UICanvas::Stars(bool success, int kills, int headshots) {
    if (!success) return 0;
    if (kills < STAR_KILLS) return 1;
    return headshots * 2 >= kills ? 3 : 2;
}

void UICanvas::FinishGame(bool success, int) {
    if ((End && _active == End) || _dying) return;
    // A combo still running is paid now, so the TOTAL below holds it and the store does too.
    if (auto* headshot = Owner().GetComponentInChildren<UIHeadshot>(true)) headshot->SettleCombo();
    if (!success && DeathMoment > 0.0f) {
        BeginDeathMoment();
        return;
    }
    ShowResults(success);
}

void UICanvas::BeginDeathMoment() {
    _dying = true;
    _dyingUntil = engine::Time::UnscaledSeconds() + DeathMoment;
    // The results take over from the pause menu: a death never waits under it.
    if (auto* gm = framework::GameManager::Instance(); gm && gm->Paused()) gm->UnPause();
    _timeScaleBeforeDeath = engine::Time::TimeScale();
    engine::Time::SetTimeScale(DEATH_TIME_SCALE);
    // Nothing of the HUD is pressed, or left over the veil, while the body falls.
    if (Goal && Game) Goal->GetTransform().SetParent(&Game->GetTransform(), true);
    SetActive(nullptr);
    if (DeathFade) {
        DeathFade->Alpha = 0.0f;
        DeathFade->Owner().SetActive(true);
        engine::Tween::Fade(*DeathFade, 1.0f, DeathMoment).SetUnscaledTime();
    }
}

void UICanvas::EndDeathMoment() {
    if (!_dying) return;
    _dying = false;
    engine::Time::SetTimeScale(_timeScaleBeforeDeath);
    if (DeathFade) DeathFade->Owner().SetActive(false);
}

void UICanvas::OnUpdate() {
    if (_dying && engine::Time::UnscaledSeconds() >= _dyingUntil) {
        EndDeathMoment();
        ShowResults(false);
    }
    // Back on a lost level's results plays it again, as RETRY does.
    if (End && _active == End && Fail && Fail->Owner().ActiveSelf()) {
        const engine::InputAction* back = engine::Input::Get().FindAction(BACK_ACTION);
        if (back && back->WasPressedThisFrame()) OnRetry();
    }
}

void UICanvas::OnStart() { PrepareResults(); }

void UICanvas::PrepareResults() {
    // Its components are made and its texts laid out now, with room for the longest figures,
    // so the level's end only switches it on and rewrites them.
    if (!End || _active == End) return; // a level that ended before its first frame
    ShowHide(End, true, false);
    for (Panel* part : {Success, Fail, EndScore}) Show(part, true);
    char text[320];
    constexpr long long LONGEST = -999999999;
    if (Total) Total->SetText(TotalText(text, -LONGEST, -LONGEST, LONGEST));
    GetWorld().EnsureService<engine::UiSystem>().Layout();
    for (Panel* part : {Success, Fail, EndScore}) Show(part, false);
    ShowHide(End, false, false);
}

void UICanvas::ShowResults(bool success) {
    if (Goal && Game) Goal->GetTransform().SetParent(&Game->GetTransform(), true);
    Show(Finish, false);
    SetActive(End);
    LevelUpgrades::CloseLevelPay();
    long long h = GameOptions::LevelHeadshot, p = GameOptions::LevelHeadshotPrice, m = GameOptions::LevelMoney;
    char text[320];
    if (Total) Total->SetText(TotalText(text, h, p, m));
    // What the screen promises against what the store holds; they differ only by a fault.
    const long long paid = static_cast<long long>(GameOptions::Money()) - GameBase::MoneyAtLevelStart();
    char line[128];
    const int n =
        std::snprintf(line, sizeof line, "[ui] results: %s total %lld, paid %lld", success ? "won" : "lost", m, paid);
    Log::Info(std::string_view(line, std::min(static_cast<size_t>(std::max(n, 0)), sizeof line - 1)));
    if (paid != m) Log::Warning("[ui] results: the total " + Str(m) + " is not the " + Str(paid) + " paid");
    int stars = Stars(success, GameLevel::Stats.Kills, static_cast<int>(h));
    engine::Image* starImages[] = {EndStar1, EndStar2, EndStar3};
    for (int i = 0; i < 3; ++i)
        if (starImages[i]) starImages[i]->Tint = i < stars ? STAR_ON : STAR_OFF;
    Show(Fail, !success);
    if (!(success && engine::SceneManager::ActiveSceneName() == "level_bunker")) {
        Show(Success, success);
        Show(EndScore, false);
        if (success && LootList) LootList->Refresh();
        return;
    }
    // The bunker's won results go on to the next day as well as back to a retry.
    Show(Success, false);
    Show(EndScore, true);
    int s = EndLootList ? EndLootList->Refresh() : 0;
    int b = GameOptions::BestScore();
    Log::Info("[ui] End Score: " + Str(s));
    Log::Info("[ui] Best Score: " + Str(b));
    if (Score) {
        engine::Text* score = Score;
        score->SetText("Score: 0");
        auto shown = std::make_shared<int>(0);
        engine::Tween::Int([shown] { return *shown; },
                           [shown, score](int v) {
                               *shown = v;
                               score->SetText("Score: " + std::to_string(v));
                           },
                           s, 2.0f)
            .SetTarget(&score->Owner());
    }
    if (ScoreBest) ScoreBest->SetText(s > b ? std::string("NEW RECORD") : "Best: " + Str(b));
    if (s > b) GameOptions::SetBestScore(s);
}

void UICanvas::FoundItem(glm::vec3 position, const std::string& icon, int count) {
    Panel* parent = _active.Get();
    auto* camera = engine::Camera::Main();
    if (!parent || !camera) return;
    glm::vec3 p = camera->WorldToScreenPoint(position);
    p.z = 0.0f;
    engine::GameObject* popup = _found.Take(parent->GetTransform());
    if (!popup) return;
    if (auto* found = popup->GetComponent<UIFound>()) found->SetResource(icon, count);
    // A new element takes its place from its anchors at its first layout, whatever its
    // transform says; laid out once now, the layout keeps the moves below.
    GetWorld().EnsureService<engine::UiSystem>().Layout();
    auto& t = popup->GetTransform();
    t.SetLocalScale(glm::vec3(0.0f));
    engine::Tween::Scale(t, 1.0f, 0.4f);
    t.SetPosition(p);
    glm::vec3 to = Resources ? Resources->GetTransform().Position() : p;
    engine::Tween::Move(t, to, 1.0f).SetDelay(0.8f).OnComplete([this, popup] {
        GameBase::ResourcesChangeInvoke();
        _found.Give(popup);
    });
}

void UICanvas::ShowAmazing() {
    // Calls made while a praise is showing are dropped, not queued.
    if (_amazingBusy || !Amazing) return;
    _amazingBusy = true;
    Amazing->Alpha = 0.0f;
    Show(Amazing, true);
    if (_amazingText) {
        _amazingText->GetTransform().SetLocalScale(glm::vec3(0.0f));
        engine::Tween::Scale(_amazingText->GetTransform(), 1.0f, 0.5f);
        // Valid indexes are 0 to 12, so this relies on the integer Range leaving out its upper
        // end.
        _amazingText->SetText(_amazingTexts[engine::Random::Range(0, AMAZING_COUNT)]);
    }
    engine::Tween::Fade(*Amazing, 1.0f, 0.5f);
    auto token = LifetimeToken();
    // The delay of at least one second outlasts the half-second fade-in, so the two fades never
    // pull at the alpha together. The token is read first because the canvas may be gone by then.
    engine::Tween::Fade(*Amazing, 0.0f, 0.5f).SetDelay(engine::Random::Range(1.0f, 2.0f)).OnComplete([this, token] {
        if (!*token) return;
        Show(Amazing, false);
        _amazingBusy = false;
    });
}
