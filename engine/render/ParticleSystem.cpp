/*
 * Emits particles from the object's position into a cone and moves them until their lifetime ends.
 * OnCreate sizes the pool and must run before anything can be emitted; after that OnUpdate calls
 * Simulate, which ages and moves the live particles first and then spawns new ones. The first
 * _live entries of the pool are the live particles, so spawning, expiry and clearing work by
 * moving that boundary.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/render/RenderRegistry.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

namespace engine {

namespace {
// Every system gets its own stream, so particles never move the game's global draws.
uint64_t g_streams = 0;
} // namespace

void ParticleSystem::OnCreate() {
    // A negative limit would turn into a huge size in the cast below.
    MaxParticles = std::max(0, MaxParticles);
    _pool.assign(static_cast<size_t>(MaxParticles), Particle{});
    _random.Seed(0x9e3779b97f4a7c15ULL, ++g_streams);
}

void ParticleSystem::OnEnable() {
    RenderRegistry::Enable(this);
    if (PlayOnAwake) Play();
}

void ParticleSystem::OnDisable() { RenderRegistry::Disable(this); }

void ParticleSystem::Play() {
    if (_playing) return;
    _playing = true;
    _playTime = 0.0f;
    _emitDebt = 0.0f;
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    if (clear) _live = 0;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && _live < static_cast<int>(_pool.size()); ++i) Spawn();
}

void ParticleSystem::Spawn() {
    Particle& p = _pool[static_cast<size_t>(_live++)];
    const Transform& t = GetTransform();
    // A direction inside the cone, uniform over its cap.
    float cosMax = std::cos(glm::radians(std::clamp(ConeAngle, 0.0f, 180.0f)));
    // Equal steps of z cover equal areas of a sphere, so an even draw of z spreads directions
    // evenly: at 90 degrees cosMax is 0 and z runs from 0 to 1.
    float z = 1.0f - static_cast<float>(_random.Unit()) * (1.0f - cosMax);
    float phi = static_cast<float>(_random.UnitExclusive()) * 6.2831853f;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    glm::vec3 local(r * std::cos(phi), r * std::sin(phi), z);
    p.Position = t.Position();
    p.Velocity = t.Rotation() * local * StartSpeed;
    p.Age = 0.0f;
    p.Lifetime = StartLifetime;
    p.Size = StartSize;
    p.Tint = StartColor;
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    for (int i = 0; i < _live;) {
        Particle& p = _pool[static_cast<size_t>(i)];
        p.Age += dt;
        if (p.Age >= p.Lifetime) {
            // i stays put because the particle moved into this slot has not been stepped yet.
            p = _pool[static_cast<size_t>(--_live)]; // order does not matter to the renderer
            continue;
        }
        p.Velocity.y -= 9.81f * GravityModifier * dt;
        p.Position += p.Velocity * dt;
        ++i;
    }
    if (!_playing) return;
    float emitTime = dt;
    if (!Loop) {
        // Only the part of the step inside Duration emits: with Duration 5, _playTime 4.75 and dt
        // 0.5, that is 0.25 seconds.
        emitTime = std::min(dt, std::max(0.0f, Duration - _playTime));
        _playTime += dt;
    }
    _emitDebt += EmissionRate * emitTime;
    int n = static_cast<int>(_emitDebt);
    // The fraction carries over: a rate of 10 over 0.25 seconds gives 2.5, so n is 2 and 0.5 waits
    // for the next step.
    _emitDebt -= static_cast<float>(n);
    Emit(n);
    if (!Loop && _playTime >= Duration) _playing = false;
}

void ParticleSystem::OnUpdate() { Simulate(Time::DeltaTime()); }

DM_REGISTER(ParticleSystem) {
    RegisterComponent<ParticleSystem>("ParticleSystem")
        .Field("EmissionRate", &ParticleSystem::EmissionRate)
        .Field("Duration", &ParticleSystem::Duration)
        .Field("Loop", &ParticleSystem::Loop)
        .Field("PlayOnAwake", &ParticleSystem::PlayOnAwake)
        .Field("StartLifetime", &ParticleSystem::StartLifetime)
        .Field("StartSpeed", &ParticleSystem::StartSpeed)
        .Field("StartSize", &ParticleSystem::StartSize)
        .Field("StartColor", &ParticleSystem::StartColor)
        .Field("ConeAngle", &ParticleSystem::ConeAngle)
        .Field("GravityModifier", &ParticleSystem::GravityModifier)
        .Field("MaxParticles", &ParticleSystem::MaxParticles);
}

} // namespace engine
