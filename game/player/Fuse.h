#pragma once
#include "engine/scene/CallList.h"
#include "engine/scene/Component.h"

// A timer lit when its object is enabled (a thrown grenade): after Seconds it makes its
// calls (the blast) once, then takes its object away after LingerSeconds.
class Fuse : public engine::Component {
public:
    float Seconds = 2.0f;
    engine::CallList OnBurn;
    float LingerSeconds = 0.5f;

    bool Burnt() const { return _burnt; }

    void OnEnable() override;
    void OnUpdate() override;

private:
    float _left = 0.0f;
    bool _burnt = false;
};
