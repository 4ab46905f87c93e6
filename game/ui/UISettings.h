#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Toggle;
}

// The settings panel: sound, haptics and quality toggles that store each change at once.
// Filling the toggles in when the panel opens stores nothing.
class UISettings : public engine::Component {
public:
    engine::Toggle* Quality = nullptr;
    engine::Toggle* Sound = nullptr;
    engine::Toggle* Haptic = nullptr;

    void OnCreate() override;
    void OnEnable() override { UpdateSettings(); }
    void OnStart() override { UpdateSettings(); }
    void UpdateSettings();
    void OnSound(bool value);
    void OnHaptic(bool value);
    void OnQuality(bool value);

private:
    bool _busy = false;
};
