/*
 * Ties three toggles to the quality, sound and vibration options. UpdateSettings copies the
 * current state into the toggles, and the change handlers write a player's change back and answer
 * it with a light impact. The _busy flag keeps the two directions apart.
 */
#include "game/ui/UISettings.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Toggle.h"
#include "framework/sound/SoundManager.h"
#include "game/core/GameBase.h"
#include "game/core/GameOptions.h"

DM_REGISTER(UISettings) {
    engine::RegisterComponent<UISettings>("UISettings")
        .Field("Quality", &UISettings::Quality)
        .Field("Sound", &UISettings::Sound)
        .Field("Haptic", &UISettings::Haptic)
        .Method("UpdateSettings", &UISettings::UpdateSettings);
}

void UISettings::OnCreate() {
    if (Quality) Quality->OnValueChanged.Add([this](bool v) { OnQuality(v); });
    if (Sound) Sound->OnValueChanged.Add([this](bool v) { OnSound(v); });
    if (Haptic) Haptic->OnValueChanged.Add([this](bool v) { OnHaptic(v); });
}

void UISettings::UpdateSettings() {
    // While this is set, changes made by SetIsOn below are not taken for the player's and saved
    // back.
    _busy = true;
    // The volume actually playing, not the stored flag.
    if (Sound) Sound->SetIsOn(framework::SoundManager::Volume(framework::SoundTrack::Master) > 0.1f);
    if (Haptic) Haptic->SetIsOn(GameOptions::Vibrate());
    if (Quality) Quality->SetIsOn(GameOptions::Quality() == GameOptions::QUALITY_HIGH);
    _busy = false;
}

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
    // Only two levels are stored from here: a toggle that is off or missing gives QUALITY_LOW.
    GameOptions::SetQuality(Quality && Quality->IsOn() ? GameOptions::QUALITY_HIGH : GameOptions::QUALITY_LOW);
    GameBase::LightImpact();
}
