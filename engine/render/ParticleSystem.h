#pragma once
#include "engine/core/Color.h"
#include "engine/random/Pcg32.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>
#include <span>
#include <vector>

namespace engine {

struct Particle {
    glm::vec3 Position{0.0f}; // world space
    glm::vec3 Velocity{0.0f};
    float Age = 0.0f;
    float Lifetime = 1.0f;
    float Size = 0.1f;
    Color Tint;
};

// Particles simulated on the scaled frame clock in world space. The pool holds
// MaxParticles and never grows once the system is created; emission beyond it is dropped.
class ParticleSystem : public Component {
public:
    float EmissionRate = 10.0f; // particles per second while playing
    float Duration = 5.0f;      // seconds of emission of one play when not looping
    bool Loop = true;
    bool PlayOnAwake = true;
    float StartLifetime = 1.0f;
    float StartSpeed = 2.0f;
    float StartSize = 0.1f;
    Color StartColor{1.0f, 1.0f, 1.0f, 1.0f};
    float ConeAngle = 25.0f; // degrees around the object's forward axis
    float GravityModifier = 0.0f;
    int MaxParticles = 1000;

    void Play();
    // Stops emitting; live particles run out their lifetime unless clear is set.
    void Stop(bool clear = false);
    void Clear() { _live = 0; }
    // Emits count particles now, playing or not.
    void Emit(int count);
    bool IsPlaying() const { return _playing; }
    // Playing or still showing particles.
    bool IsAlive() const { return _playing || _live > 0; }
    int ParticleCount() const { return _live; }
    // The live particles, for the renderer.
    std::span<const Particle> Particles() const { return {_pool.data(), static_cast<size_t>(_live)}; }
    // Advances the simulation by dt seconds (the frame update calls it).
    void Simulate(float dt);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    template <class> friend class DrawList;
    int _drawSlot = -1; // place in the world's RenderRegistry list, -1 when not drawn
    void Spawn();
    std::vector<Particle> _pool;
    int _live = 0;
    bool _playing = false;
    float _playTime = 0.0f;
    float _emitDebt = 0.0f;
    Pcg32 _random;
};

} // namespace engine
