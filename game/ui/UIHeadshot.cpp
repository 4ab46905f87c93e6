/*
 * Answers each headshot event with a sound, a flash of the canvas group and a combo count.
 * Headshots no more than ComboTime apart build the combo, and from the second on its text is shown
 * and BOOST is triggered. When none has come for more than twice ComboTime, OnLateUpdate settles
 * the combo and pays its bonus.
 */
#include "game/ui/UIHeadshot.h"

#include "engine/audio/AudioClip.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "framework/sound/SoundManager.h"
#include "game/core/GameBase.h"
#include "game/core/GameEventNames.h"
#include "game/core/GameOptions.h"
#include "game/core/LevelUpgrades.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

DM_REGISTER(UIHeadshot) {
    engine::RegisterComponent<UIHeadshot>("UIHeadshot")
        .Field("SoundFx", &UIHeadshot::SoundFx)
        .Field("Timeout", &UIHeadshot::Timeout)
        .Field("ComboTime", &UIHeadshot::ComboTime)
        .Field("ComboText", &UIHeadshot::ComboText);
}

namespace {
float Now() { return static_cast<float>(engine::Time::Seconds()); }
} // namespace

// Ten per headshot up to ten of them: a combo of 3 gives 30, while 10 and 25 both give 100.
int UIHeadshot::ComboBonus(int combo) { return 10 * std::min(combo, 10); }

void UIHeadshot::OnCreate() {
    _canvas = Owner().GetComponent<engine::CanvasGroup>();
    if (_canvas) _canvas->Alpha = 0.0f;
    _combo = 0;
    if (ComboText) ComboText->SetEnabled(false);
}

void UIHeadshot::OnEnable() {
    _gameEvents = engine::EventBus::Subscribe<framework::GameEvent>(this);
    _levelEvents = engine::EventBus::Subscribe<framework::LevelEvent>(this);
}

void UIHeadshot::OnDisable() {
    _gameEvents.Reset();
    _levelEvents.Reset();
}

void UIHeadshot::PlaySound() {
    // Timeout limits the sound alone; the flash and the combo still answer a headshot that comes
    // sooner.
    if (Now() - _lastPlay < Timeout) return;
    framework::SoundOptions options;
    options.Volume = 0.8f;
    options.Pitch = 1.0f;
    if (SoundFx) framework::SoundManager::PlaySound(SoundFx, options);
    _lastPlay = Now();
}

void UIHeadshot::OnEvent(const framework::GameEvent& event) {
    if (event.EventName != GameEventNames::HEADSHOT) return;
    PlaySound();
    if (_canvas) {
        // Both fades and the text's shake share this id, so a new headshot clears them together.
        // Otherwise the earlier delayed fade-out would hide the new flash. With a ComboTime of 1
        // the fade-out starts after 2 s.
        engine::Tween::Kill(engine::TweenId(_canvas));
        engine::Tween::Fade(*_canvas, 1.0f, 0.6f).SetId(engine::TweenId(_canvas));
        engine::Tween::Fade(*_canvas, 0.0f, 0.6f).SetDelay(2.0f * ComboTime).SetId(engine::TweenId(_canvas));
    }
    GameBase::LightImpact();
    if (Now() - _lastCombo > ComboTime) {
        _combo = 1;
    } else if (++_combo >= 2) {
        if (ComboText) {
            ComboText->SetEnabled(true);
            // Formatted in place: a combo in the middle of a fight allocates nothing.
            char text[64];
            // The number grows with the combo up to five: 3 is drawn at 130%, 5 and above at 150%.
            int n = std::snprintf(text, sizeof text, "<size=70%%>COMBO x</size> <size=%d%%>%d</size>",
                                  100 + 10 * std::min(_combo, 5), _combo);
            // snprintf returns the length it wanted to write, which can exceed the buffer, so the
            // view is cut to the 63 characters that fit. A negative result means failure and
            // leaves the old text.
            if (n > 0)
                ComboText->SetText(std::string_view(text, std::min<size_t>(static_cast<size_t>(n), sizeof text - 1)));
            auto& t = ComboText->GetTransform();
            // A shake killed midway can leave the scale off 1, so it is reset before the next one
            // starts.
            t.SetLocalScale(glm::vec3(1.0f));
            engine::Tween::ShakeScale(t, 0.7f, 0.5f, 10, 90.0f, true).SetId(engine::TweenId(_canvas));
        }
        framework::GameEvent::Trigger(GameEventNames::BOOST);
    }
    // Stamped after the comparison above, which needs the time of the previous headshot.
    _lastCombo = Now();
}

void UIHeadshot::OnLateUpdate() {
    if (_combo <= 0 || Now() - _lastCombo <= 2.0f * ComboTime) return;
    SettleCombo();
}

void UIHeadshot::SettleCombo() {
    // _combo is cleared below, so a second call before the next headshot pays nothing. A lone
    // headshot counts as a combo of 1 and pays 10.
    if (_combo <= 0) return;
    // Paid into the store with the rest of the level's pay: the results' total promises it.
    LevelUpgrades::Pay(ComboBonus(_combo));
    if (ComboText) ComboText->SetEnabled(false);
    _combo = 0;
}

void UIHeadshot::OnEvent(const framework::LevelEvent& event) {
    if (!_canvas) return;
    if (event.EventType == framework::LevelEventType::Pause) _canvas->Alpha = 0.0f;
    else if (event.EventType == framework::LevelEventType::UnPause) _canvas->Alpha = 1.0f;
}
