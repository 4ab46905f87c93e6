/*
 * Fills a row of level badges from the stored level. At start the row hands each badge its level
 * by position, and SetLevel then sets its colours, number and mode icons, asking GameOptions which
 * mode a level has.
 */
#include "game/map/UIMapLevel.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"
#include "game/core/GameOptions.h"

DM_REGISTER(UIMapLevel) {
    engine::RegisterComponent<UIMapLevel>("UIMapLevel")
        .Field("Bg", &UIMapLevel::Bg)
        .Field("BgGradient", &UIMapLevel::BgGradient)
        .Field("BgNormalA", &UIMapLevel::BgNormalA)
        .Field("BgNormalB", &UIMapLevel::BgNormalB)
        .Field("BgActiveA", &UIMapLevel::BgActiveA)
        .Field("BgActiveB", &UIMapLevel::BgActiveB)
        .Field("Icon", &UIMapLevel::Icon)
        .Field("ModeHeart", &UIMapLevel::ModeHeart)
        .Field("ModeTime", &UIMapLevel::ModeTime)
        .Field("ModeScore", &UIMapLevel::ModeScore)
        .Field("Label", &UIMapLevel::Label)
        .Field("LabelNormal", &UIMapLevel::LabelNormal)
        .Field("LabelActive", &UIMapLevel::LabelActive);
    engine::RegisterComponent<UIMap>("UIMap").Field("Progress", &UIMap::Progress).Field("Levels", &UIMap::Levels);
}

namespace {
// Switches the whole object, not just the picture; an unset reference is skipped.
void Show(engine::Image* image, bool shown) {
    if (image) image->Owner().SetActive(shown);
}
} // namespace

void UIMapLevel::SetLevel(int level, bool active) {
    if (BgGradient) {
        BgGradient->From = active ? BgActiveA : BgNormalA;
        BgGradient->To = active ? BgActiveB : BgNormalB;
    }
    Show(Icon, false);
    // The marked badge shows no mode icon. Icon and ModeScore are hidden for both states, whatever
    // the scene left on.
    Show(ModeHeart, !active && GameOptions::LevelIsHeart(level));
    Show(ModeTime, !active && GameOptions::LevelIsTime(level));
    Show(ModeScore, false);
    if (Label) {
        Label->SetNumber(level + 1);
        Label->Tint = active ? LabelActive : LabelNormal;
    }
}

void UIMap::OnStart() {
    // The marked badge is the coming day, read as the day label reads it ("DAY " + level + 1).
    const int level = GameOptions::Level();
    // At stored level 4 three badges get levels 4, 5 and 6 and read 5, 6 and 7. An empty slot
    // still uses up its number, and only slot 0 can be marked.
    for (size_t i = 0; i < Levels.size(); ++i)
        if (Levels[i]) Levels[i]->SetLevel(level + static_cast<int>(i), i == 0);
}
