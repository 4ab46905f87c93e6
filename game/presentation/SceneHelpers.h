#pragma once
#include "engine/scene/Component.h"

#include <string>

namespace engine {
class AudioSource;
class ParticleSystem;
class Transform;
} // namespace engine

// Keeps a sound playing while a particle system shows particles, pausing it when
// there are none. Checks every Delay seconds of game time.
class ParticleSoundEffect : public engine::Component {
public:
    float Delay = 1.0f;
    float Reset = 5.0f; // not used by any behaviour yet
    engine::ParticleSystem* Particle = nullptr;
    engine::AudioSource* Sound = nullptr;

    float LastCheck() const { return _lastCheck; }
    float LastReset() const { return _lastReset; }

    void OnLateUpdate() override;

private:
    float _lastCheck = 0.0f;
    float _lastReset = 0.0f;
};

// Puts the whole subtree on the object's own layer when it starts.
class SetLayerRecursive : public engine::Component {
public:
    // The object first, then its children in order, depth first.
    static void SetLayerRecursively(engine::Transform& transform, int layer);
    void OnStart() override;
};

// Cross-fades the object's animator into State when it starts.
class AnimatorState : public engine::Component {
public:
    std::string State;
    void OnStart() override;
};

// Sets Trigger on the object's animator when it starts.
class AnimatorTrigger : public engine::Component {
public:
    std::string Trigger;
    void OnStart() override;
};

// Turns on a fallback UI event system (EA) when the scene has none.
class EventSystemActivator : public engine::Component {
public:
    engine::GameObject* EA = nullptr;
    void OnStart() override;
};
