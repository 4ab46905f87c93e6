#pragma once
#include "engine/scene/Component.h"

// Keeps a world-space label turned the way the camera looks, every Delay seconds.
class UIBillboard : public engine::Component {
public:
    float Delay = 0.5f;

    void OnLateUpdate() override;

private:
    float _time = 0.5f;
};
