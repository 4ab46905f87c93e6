#pragma once
#include "engine/scene/Component.h"

namespace framework {
class FeedbackPlayer;
class Weapon;
} // namespace framework

// On a weapon: every use plays UseFeedbacks at the muzzle (the shot, the noise zombies hear, a
// buzz) and shows Flash for a moment. FiringFeedbacks runs from the first use of a burst until
// the weapon stops (a flame's roar); ReloadFeedbacks plays as a reload starts, EmptyFeedbacks
// once per pull of the trigger on an empty weapon that has nothing to reload.
class WeaponUseFeedback : public engine::Component {
public:
    static constexpr float FLASH_TIME = 0.05f;

    framework::FeedbackPlayer* UseFeedbacks = nullptr;
    framework::FeedbackPlayer* FiringFeedbacks = nullptr;
    framework::FeedbackPlayer* ReloadFeedbacks = nullptr;
    framework::FeedbackPlayer* EmptyFeedbacks = nullptr;
    engine::GameObject* Flash = nullptr;

    int Uses() const { return _uses; }
    bool Firing() const { return _firing; }

    void OnCreate() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void StopFiring();

    framework::Weapon* _weapon = nullptr;
    int _listener = -1;
    int _uses = 0;
    float _flashLeft = 0.0f;
    bool _firing = false;
    bool _emptyPull = false; // this pull has clicked already
};
