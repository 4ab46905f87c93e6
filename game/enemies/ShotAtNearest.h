#pragma once
#include <glm/vec3.hpp>
#include <vector>

namespace engine {
class GameObject;
}

class GPUSpawner;

// How a stand-in shooter picks its zombie: the nearest live one within range inside a cone ahead.
struct StandInAim {
    float Range = 0.0f;
    float MinDot = 0.0f;     // cosine of the cone's half angle
    bool Flat = false;       // measure on the ground plane
    bool ActiveOnly = false; // skip zombies whose object is switched off
};

// Damages the nearest zombie the aim allows (its head every `headshotEvery`-th shot) and counts the shot.
// Returns false when no zombie was in the cone.
bool ShootNearest(const std::vector<GPUSpawner*>& spawners, engine::GameObject& shooter, const StandInAim& aim,
                  float damage, int headshotEvery, int& shots);
