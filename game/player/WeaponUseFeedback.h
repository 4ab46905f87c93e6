#pragma once
#include "engine/scene/Component.h"

namespace framework {
class FeedbackPlayer;
class Weapon;
} // namespace framework

// On a weapon: every use plays UseFeedbacks at the muzzle (the noise zombies hear, a buzz)
// and shows Flash for a moment.
class WeaponUseFeedback : public engine::Component {
public:
    static constexpr float FLASH_TIME = 0.05f;

    framework::FeedbackPlayer* UseFeedbacks = nullptr;
    engine::GameObject* Flash = nullptr;

    int Uses() const { return _uses; }

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    framework::Weapon* _weapon = nullptr;
    int _listener = -1;
    int _uses = 0;
    float _flashLeft = 0.0f;
};
