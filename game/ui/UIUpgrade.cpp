/*
 * Shows one upgrade kind on a card and takes it on request. Set stores the kind in _skill and
 * fills in the icon and label; Apply later hands that same _skill to LevelUpgrades, so Set has to
 * come first when the kind is chosen at run time.
 */
#include "game/ui/UIUpgrade.h"

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "game/core/LevelUpgrades.h"

#include <cmath>
#include <cstdio>
#include <string_view>
#include <utility>

DM_REGISTER(UIUpgrade) {
    engine::RegisterComponent<UIUpgrade>("UIUpgrade")
        .Field("Icon", &UIUpgrade::Icon)
        .Field("Label", &UIUpgrade::Label)
        .Field("Selector", &UIUpgrade::Selector)
        .Field("UpgradeIcons", &UIUpgrade::UpgradeIcons)
        .Field("Skill", &UIUpgrade::_skill);
}

namespace {

// Each text ends in a line break, which puts the amount from GetUpgrade on its own line.
constexpr std::pair<std::string_view, std::string_view> DESCRIPTIONS[] = {
    {"damage", "Increased damage\n"},  {"ammo", "Ammo capacity\n"},        {"slow", "Slow Enemy\n"},
    {"accuracy", "Better accuracy\n"}, {"rate", "Rate of fire\n"},         {"grenade", "Improved grenade\n"},
    {"money", "More Rewards\n"},       {"reload", "Faster reload time\n"},
};

} // namespace

// A kind that Take refuses leaves only a warning in the log; otherwise the new count is logged.
void UIUpgrade::Apply() {
    if (!LevelUpgrades::Take(_skill)) {
        engine::Log::Warning("[ui] upgrade '" + _skill + "' changes nothing");
        return;
    }
    engine::Log::Info("[ui] upgrade taken: " + _skill + " x" + std::to_string(LevelUpgrades::Count(_skill)));
}

void UIUpgrade::Set(const std::string& skill) {
    _skill = skill;
    if (Icon) {
        const engine::SpriteAtlas* atlas = UpgradeIcons.Empty() ? nullptr : engine::SpriteAtlas::Get(UpgradeIcons.Path);
        const engine::Sprite* sprite = atlas ? atlas->Find(skill) : nullptr;
        Icon->SetSprite(sprite, atlas);
        // A kind without a sprite leaves the card without an icon, not a white box.
        Icon->SetEnabled(sprite != nullptr);
    }
    // An unknown kind clears the label, so a reused card does not keep its old words.
    if (Label) Label->SetText(GetDescriptionFor(skill).value_or(""));
}

std::optional<std::string> UIUpgrade::GetDescriptionFor(const std::string& skill) {
    for (auto& [kind, text] : DESCRIPTIONS)
        if (kind == skill) return std::string(text) + GetUpgrade("5%");
    return std::nullopt;
}

std::string UIUpgrade::GetUpgrade(const std::string& text) { return " <color=green>" + text + "</color>"; }

// Gives the signed, rounded difference from a to b: 1.0 to 1.25 yields +0.25 in green, and equal
// values yield an empty string.
std::string UIUpgrade::GetUpgrade(float a, float b) {
    if (a == b) return "";
    double d = std::nearbyint(std::fabs(static_cast<double>(b) - a) * 100.0) / 100.0; // halves to even
    char number[32];
    std::snprintf(number, sizeof number, "%.15g", d);
    return std::string(a < b ? " <color=green>+" : " <color=green>-") + number + "</color>";
}
