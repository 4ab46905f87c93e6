#pragma once
#include "engine/scene/Component.h"

#include <vector>

namespace framework {
class FeedbackPlayer;
}
class GPUSpawner;

// A scripted weapon for the walking character until the aimed weapons arrive: makes noise
// every NoisePeriod and shoots the nearest live zombie ahead every ShotPeriod, every
// HeadshotEvery-th shot at the head.
class CharacterStandInGun : public engine::Component {
public:
    float NoisePeriod = 0.8f;
    float ShotPeriod = 0.5f; // 0: no shooting
    float ShotRange = 14.0f;
    float ShotDamage = 10.0f;
    int HeadshotEvery = 3;
    framework::FeedbackPlayer* Noise = nullptr;

    void OnStart() override;
    void OnUpdate() override;

    int Shots() const { return _shots; }

private:
    void Shoot();

    std::vector<GPUSpawner*> _spawners;
    double _nextNoise = 0.0, _nextShot = 0.0;
    int _shots = 0;
};
