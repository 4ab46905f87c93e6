// The upgrade offer of the level canvas: three cards drawn from the upgrades table.
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/events/GameEvent.h"
#include "game/core/GameBase.h"
#include "game/core/GameEventNames.h"
#include "game/core/GameOptions.h"
#include "game/core/LevelUpgrades.h"
#include "game/ui/UICanvas.h"
#include "game/ui/UIUpgrade.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

// Only Game can give way to the offer. A call while some other part of the canvas is active
// returns at once, so the cards are not drawn again and the tweens are not restarted.
void UICanvas::ShowUpgrade() {
    if (!Game || _active != Game) return;
    const std::vector<std::string>& kinds = GameOptions::Upgrades();
    if (kinds.size() < 3) {
        // Fewer than three kinds cannot fill the cards: the offer is not made at all.
        if (!_upgradesWarned)
            engine::Log::Error("[ui] the upgrades table lists " + std::to_string(kinds.size()) +
                               " kinds; an offer needs at least 3");
        _upgradesWarned = true;
        return;
    }
    SetActive(Upgrade);
    std::vector<std::pair<int, std::string>> keyed;
    keyed.reserve(kinds.size());
    for (auto& kind : kinds) keyed.emplace_back(_rnd->Next(INT32_MAX), kind);
    // Sorting by random keys shuffles the kinds: keys 90, 5 and 40 for A, B and C give B, C, A.
    // Each table entry is keyed once, so the first three are three different entries. Equal keys
    // keep the table's order.
    std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    _lastOffer = {keyed[0].second, keyed[1].second, keyed[2].second};
    UIUpgrade* cards[] = {Upgrade0, Upgrade1, Upgrade2};
    for (int i = 0; i < 3; ++i)
        if (cards[i]) cards[i]->Set(_lastOffer[i]);
    if (UpgradePanel) {
        UpgradePanel->Alpha = 0.0f;
        // Alpha and scale start from zero, and both tweens run on unscaled time, so the panel
        // still opens while game time is slowed or stopped.
        engine::Tween::Fade(*UpgradePanel, 1.0f, 0.3f).SetUnscaledTime();
        auto& t = UpgradePanel->GetTransform();
        t.SetLocalScale(glm::vec3(0.0f));
        engine::Tween::Scale(t, 1.0f, 0.4f).SetUnscaledTime();
    }
    GameBase::LightImpact();
}

void UICanvas::SelectUpgrade(UIUpgrade* card) {
    // A press outside the offer is refused before the card is applied.
    if (!Upgrade || _active != Upgrade) return;
    // A null card applies nothing but still closes the offer. Apply comes before the summary is
    // read, so the text can include the new upgrade.
    if (card) card->Apply();
    ShowUpgradesTaken();
    CloseUpgrade();
}

void UICanvas::ShowUpgradesTaken() {
    if (!UpgradesTaken) return;
    std::string summary = LevelUpgrades::Summary();
    UpgradesTaken->SetText(summary);
    UpgradesTaken->Owner().SetActive(!summary.empty());
}

void UICanvas::Upgrade0Select() { SelectUpgrade(Upgrade0); }
void UICanvas::Upgrade1Select() { SelectUpgrade(Upgrade1); }
void UICanvas::Upgrade2Select() { SelectUpgrade(Upgrade2); }

void UICanvas::CloseUpgrade() {
    if (!Upgrade || _active != Upgrade) return;
    SetActive(Game);
    GameBase::LightImpact();
    if (UpgradePanel) UpgradePanel->Alpha = 0.0f;
    // Triggered last, so listeners run after the switch back to Game and with the panel already
    // transparent.
    framework::GameEvent::Trigger(GameEventNames::UPGRADE_CLOSES);
}
