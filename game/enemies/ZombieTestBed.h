#pragma once
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>
#include <vector>

namespace framework {
class FeedbackPlayer;
}
class GPUSpawner;

// Drives the zombie test scene from the character that stands in for the player: builds the
// navigation and the pool if nothing else did, walks between two points, makes noise and shoots
// the nearest zombie ahead (every few shots at the head), so the crowd can be watched headless.
class ZombieTestBed : public engine::Component {
public:
    glm::vec3 PointA{0, 0, -20};
    glm::vec3 PointB{0, 0, 20};
    float WalkSpeed = 1.5f;
    float NoisePeriod = 0.8f;
    // 0: no shooting.
    float ShotPeriod = 0.6f;
    float ShotRange = 14.0f;
    float ShotDamage = 10.0f;
    int HeadshotEvery = 3;
    // Seconds between status lines; 0: none.
    float ReportPeriod = 10.0f;
    framework::FeedbackPlayer* Noise = nullptr;

    void OnStart() override;
    void OnUpdate() override;

    int Shots() const { return _shots; }

private:
    void Walk(float dt);
    void Shoot();
    void Report();

    std::vector<GPUSpawner*> _spawners;
    bool _towardsB = true;
    double _nextNoise = 0.0, _nextShot = 0.0, _nextReport = 0.0;
    int _shots = 0;
};
