#pragma once
#include "engine/events/EventBus.h"
#include "engine/scene/Component.h"
#include "framework/events/GameEvent.h"
#include "framework/events/LevelEvent.h"

#include <memory>

namespace engine {
class AudioClip;
class CanvasGroup;
class Text;
} // namespace engine

// The headshot sign: fades in on every "Headshot", counts the combo and, from its second step,
// says "Boost"; a combo that runs out pays its bonus into the level's earnings.
class UIHeadshot : public engine::Component,
                   public engine::EventListener<framework::GameEvent>,
                   public engine::EventListener<framework::LevelEvent> {
public:
    std::shared_ptr<engine::AudioClip> SoundFx;
    float Timeout = 8.0f;
    float ComboTime = 1.5f;
    engine::Text* ComboText = nullptr;

    int Combo() const { return _combo; }
    static int ComboBonus(int combo);
    void PlaySound();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    // Pays the running combo now (the level is ending) and closes it.
    void SettleCombo();
    void OnEvent(const framework::GameEvent& event) override;
    void OnEvent(const framework::LevelEvent& event) override;

private:
    engine::CanvasGroup* _canvas = nullptr;
    float _lastPlay = 0.0f;
    int _combo = 0;
    float _lastCombo = 0.0f;
    engine::Subscription _gameEvents;
    engine::Subscription _levelEvents;
};
