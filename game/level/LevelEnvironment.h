#pragma once
#include "engine/scene/Component.h"

// The level's decoration: light rays, dust and fog objects.
class LevelEnvironment : public engine::Component {
public:
    engine::GameObject* Rays = nullptr;
    engine::GameObject* Dust = nullptr;
    engine::GameObject* Fog = nullptr; // never switched by code

    static inline LevelEnvironment* _instance = nullptr;

    // Rays on in half the draws, dust in four of five.
    static void SetEnvironment();
    static void SetRays(bool v);

    void OnCreate() override { _instance = this; }
    void OnDestroy() override {
        if (_instance == this) _instance = nullptr;
    }
};
