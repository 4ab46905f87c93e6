#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Text;
class Toggle;
} // namespace engine

// The settings panel: sound, haptics and quality toggles, music and effects volumes, aim
// sensitivity, invert and aim help, the frame-rate cap and the language. Every change is
// stored at once and applied live; filling the widgets in when the panel opens stores nothing.
class UISettings : public engine::Component {
public:
    static constexpr int VOLUME_STEP = 10;
    static constexpr float SENSITIVITY_STEP = 0.1f;

    engine::Toggle* Quality = nullptr;
    engine::Toggle* Sound = nullptr;
    engine::Toggle* Haptic = nullptr;
    engine::Toggle* Invert = nullptr;
    engine::Toggle* AimHelp = nullptr;
    engine::Button* MusicDown = nullptr;
    engine::Button* MusicUp = nullptr;
    engine::Text* MusicValue = nullptr;
    engine::Button* EffectsDown = nullptr;
    engine::Button* EffectsUp = nullptr;
    engine::Text* EffectsValue = nullptr;
    engine::Button* SensitivityDown = nullptr;
    engine::Button* SensitivityUp = nullptr;
    engine::Text* SensitivityValue = nullptr;
    engine::Button* FrameRate = nullptr;
    engine::Text* FrameRateValue = nullptr;
    engine::Button* Language = nullptr;
    engine::Text* LanguageValue = nullptr;

    void OnCreate() override;
    void OnEnable() override { UpdateSettings(); }
    void OnStart() override { UpdateSettings(); }
    void UpdateSettings();
    void OnSound(bool value);
    void OnHaptic(bool value);
    void OnQuality(bool value);
    void OnInvert(bool value);
    void OnAimHelp(bool value);
    void OnMusic(int steps);
    void OnEffects(int steps);
    void OnSensitivity(int steps);
    void OnFrameRate();
    void OnLanguage();

private:
    void ShowValues();
    bool _busy = false;
};
