#pragma once
#include "engine/scene/Component.h"

// Keeps the map's view centre inside its box, once per physics step.
class MapCenterLimit : public engine::Component {
public:
    bool ClampX = false;
    float MinX = 0.0f;
    float MaxX = 0.0f;
    bool ClampZ = false;
    float MinZ = 0.0f;
    float MaxZ = 0.0f;

    void Clamp();
    void OnFixedUpdate() override { Clamp(); }
};
