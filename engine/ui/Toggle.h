#pragma once
#include "engine/ui/Button.h"

namespace engine {

// A switch. Check is shown while it is on. OnValueChanged runs whenever the value changes,
// from a press or from SetIsOn; SetIsOnWithoutNotify changes it quietly.
class Toggle : public Pressable {
public:
    Graphic* Check = nullptr;
    Callbacks<bool> OnValueChanged;
    CallList ValueChangedCalls; // "OnValueChanged" in content, after the code listeners

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnStart() override { ShowCheck(); }

protected:
    void Click() override { SetIsOn(!_isOn); }

private:
    void ShowCheck();
    bool _isOn = false;
};

} // namespace engine
