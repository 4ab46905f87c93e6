/*
 * Links the settings widgets to GameOptions in both directions. UpdateSettings fills the widgets
 * from the current values when the panel is enabled or started, and each handler writes its option
 * back. The toggle handlers return early while _busy is set, which keeps that filling from being
 * taken for the player's input. The step, frame-rate and language buttons need no such guard, as
 * filling changes only their labels; their handlers call ShowValues to refresh the text.
 */
#include "game/ui/UISettings.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/sound/SoundManager.h"
#include "game/core/GameBase.h"
#include "game/core/GameOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

DM_REGISTER(UISettings) {
    engine::RegisterComponent<UISettings>("UISettings")
        .Field("Quality", &UISettings::Quality)
        .Field("Sound", &UISettings::Sound)
        .Field("Haptic", &UISettings::Haptic)
        .Field("Invert", &UISettings::Invert)
        .Field("AimHelp", &UISettings::AimHelp)
        .Field("MusicDown", &UISettings::MusicDown)
        .Field("MusicUp", &UISettings::MusicUp)
        .Field("MusicValue", &UISettings::MusicValue)
        .Field("EffectsDown", &UISettings::EffectsDown)
        .Field("EffectsUp", &UISettings::EffectsUp)
        .Field("EffectsValue", &UISettings::EffectsValue)
        .Field("SensitivityDown", &UISettings::SensitivityDown)
        .Field("SensitivityUp", &UISettings::SensitivityUp)
        .Field("SensitivityValue", &UISettings::SensitivityValue)
        .Field("FrameRate", &UISettings::FrameRate)
        .Field("FrameRateValue", &UISettings::FrameRateValue)
        .Field("Language", &UISettings::Language)
        .Field("LanguageValue", &UISettings::LanguageValue)
        .Method("UpdateSettings", &UISettings::UpdateSettings);
}

// Handlers are added here once, and not in UpdateSettings, which runs repeatedly and would add
// them again each time. A widget left unset is skipped, so a panel may lack some of them.
void UISettings::OnCreate() {
    auto toggle = [this](engine::Toggle* t, void (UISettings::*handler)(bool)) {
        if (t) t->OnValueChanged.Add([this, handler](bool v) { (this->*handler)(v); });
    };
    toggle(Quality, &UISettings::OnQuality);
    toggle(Sound, &UISettings::OnSound);
    toggle(Haptic, &UISettings::OnHaptic);
    toggle(Invert, &UISettings::OnInvert);
    toggle(AimHelp, &UISettings::OnAimHelp);
    // One handler serves a pair of buttons: the bound steps value, -1 or 1, gives the direction.
    auto step = [this](engine::Button* b, void (UISettings::*handler)(int), int steps) {
        if (b) b->OnClick.Add([this, handler, steps] { (this->*handler)(steps); });
    };
    step(MusicDown, &UISettings::OnMusic, -1);
    step(MusicUp, &UISettings::OnMusic, 1);
    step(EffectsDown, &UISettings::OnEffects, -1);
    step(EffectsUp, &UISettings::OnEffects, 1);
    step(SensitivityDown, &UISettings::OnSensitivity, -1);
    step(SensitivityUp, &UISettings::OnSensitivity, 1);
    if (FrameRate) FrameRate->OnClick.Add([this] { OnFrameRate(); });
    if (Language) Language->OnClick.Add([this] { OnLanguage(); });
}

void UISettings::UpdateSettings() {
    // Must be raised before the first SetIsOn and lowered after the last, so that a change
    // callback raised in between stores nothing.
    _busy = true;
    // The volume actually playing, not the stored flag.
    if (Sound) Sound->SetIsOn(framework::SoundManager::Volume(framework::SoundTrack::Master) > 0.1f);
    if (Haptic) Haptic->SetIsOn(GameOptions::Vibrate());
    if (Quality) Quality->SetIsOn(GameOptions::Quality() == GameOptions::QUALITY_HIGH);
    if (Invert) Invert->SetIsOn(GameOptions::AimInvert());
    if (AimHelp) AimHelp->SetIsOn(GameOptions::AimHelp());
    _busy = false;
    ShowValues();
}

// Reads each value back from GameOptions, so the labels show what was kept rather than what a
// handler asked for.
void UISettings::ShowValues() {
    if (MusicValue) MusicValue->SetText(std::to_string(GameOptions::MusicVolume()) + "%");
    if (EffectsValue) EffectsValue->SetText(std::to_string(GameOptions::EffectsVolume()) + "%");
    if (SensitivityValue) {
        char buf[16];
        // One decimal matches SENSITIVITY_STEP: a value of 1.1 reads 1.1x.
        std::snprintf(buf, sizeof buf, "%.1fx", static_cast<double>(GameOptions::AimSensitivity()));
        SensitivityValue->SetText(buf);
    }
    if (FrameRateValue) FrameRateValue->SetText(std::to_string(GameOptions::FrameRateCap()) + " FPS");
    if (LanguageValue) {
        // Starts as the bare code, which remains on show if the list of languages has no entry for
        // it.
        std::string name = GameOptions::Language();
        for (auto& [code, shown] : GameOptions::Languages())
            if (code == GameOptions::Language()) name = shown;
        LanguageValue->SetText(name);
    }
}

// The argument is ignored and the toggle itself is read; with no toggle the sound is stored as
// off.
void UISettings::OnSound(bool) {
    if (_busy) return;
    GameOptions::SetSound(Sound && Sound->IsOn());
    GameBase::LightImpact();
}

void UISettings::OnHaptic(bool value) {
    if (_busy) return;
    GameOptions::SetVibrate(value);
    GameBase::LightImpact();
}

void UISettings::OnQuality(bool) {
    if (_busy) return;
    // Quality has just two levels here: toggle on stores QUALITY_HIGH, toggle off or missing
    // stores QUALITY_LOW.
    GameOptions::SetQuality(Quality && Quality->IsOn() ? GameOptions::QUALITY_HIGH : GameOptions::QUALITY_LOW);
    GameBase::LightImpact();
}

void UISettings::OnInvert(bool value) {
    if (_busy) return;
    GameOptions::SetAimInvert(value);
    GameBase::LightImpact();
}

void UISettings::OnAimHelp(bool value) {
    if (_busy) return;
    GameOptions::SetAimHelp(value);
    GameBase::LightImpact();
}

// Moves the volume by whole steps of VOLUME_STEP: from 50, one press of the down button asks for
// 50 + (-1) * 10 = 40.
void UISettings::OnMusic(int steps) {
    GameOptions::SetMusicVolume(GameOptions::MusicVolume() + steps * VOLUME_STEP);
    ShowValues();
    GameBase::LightImpact();
}

void UISettings::OnEffects(int steps) {
    GameOptions::SetEffectsVolume(GameOptions::EffectsVolume() + steps * VOLUME_STEP);
    ShowValues();
    GameBase::LightImpact();
}

// Works as the volumes do, but in fractions: from 1.0, one press up asks for 1.0 + 1 * 0.1 = 1.1.
void UISettings::OnSensitivity(int steps) {
    GameOptions::SetAimSensitivity(GameOptions::AimSensitivity() + static_cast<float>(steps) * SENSITIVITY_STEP);
    ShowValues();
    GameBase::LightImpact();
}

void UISettings::OnFrameRate() {
    // Switches between two caps: 60 becomes 30, and 30 or any other stored value becomes 60.
    GameOptions::SetFrameRateCap(GameOptions::FrameRateCap() == 60 ? 30 : 60);
    ShowValues();
    GameBase::LightImpact();
}

void UISettings::OnLanguage() {
    // The next language the game has; with one, pressing shows it and keeps it.
    const auto& all = GameOptions::Languages();
    // A stored code that is not in the list counts as the first entry, so a press moves on to the
    // second.
    size_t at = 0;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].first == GameOptions::Language()) at = i;
    // The remainder wraps the end round to the start: with three languages and the last one
    // current, (2 + 1) % 3 gives 0.
    GameOptions::SetLanguage(all[(at + 1) % all.size()].first);
    ShowValues();
    GameBase::LightImpact();
}
