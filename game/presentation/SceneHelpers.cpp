/*
 * Small independent scene components. One polls a particle system and plays or pauses a sound to
 * match; the others act once at start, on the subtree's layer, the animator or the fallback event
 * system. They share no state.
 */
#include "game/presentation/SceneHelpers.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/EventSystem.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

void ParticleSoundEffect::OnLateUpdate() {
    float now = static_cast<float>(engine::Time::Seconds());
    // With Delay 1 and a last check at 10.0, nothing happens until the time passes 11.0, so the
    // sound can lag the particles by about that long.
    if (now - _lastCheck <= Delay) return;
    if (Sound) {
        // A missing Particle counts as no particles, so a playing sound is paused.
        if (Particle && Particle->ParticleCount() > 0) {
            // A paused sound picks up where it stopped.
            if (Sound->IsPaused()) Sound->UnPause();
            else if (!Sound->IsPlaying()) Sound->Play();
            // Holds the time of the last check that found particles.
            _lastReset = now;
        } else if (Sound->IsPlaying()) {
            Sound->Pause();
        }
    }
    _lastCheck = now;
}

void SetLayerRecursive::SetLayerRecursively(engine::Transform& transform, int layer) {
    // Overwrites whatever layer a child had of its own.
    transform.Owner().SetLayer(layer);
    for (size_t i = 0; i < transform.ChildCount(); ++i) SetLayerRecursively(*transform.GetChild(i), layer);
}

// Runs once, so children attached later keep their own layer.
void SetLayerRecursive::OnStart() { SetLayerRecursively(GetTransform(), Owner().Layer()); }

void AnimatorState::OnStart() {
    if (auto* animator = Owner().GetComponent<engine::Animator>()) animator->CrossFade(State, 0.5f);
}

void AnimatorTrigger::OnStart() {
    if (auto* animator = Owner().GetComponent<engine::Animator>()) animator->SetTrigger(Trigger);
}

void EventSystemActivator::OnStart() {
    // Looks only at start: an event system that becomes current later does not turn EA off again.
    if (!engine::EventSystem::Current() && EA) EA->SetActive(true);
}

DM_REGISTER(SceneHelpers) {
    engine::RegisterComponent<ParticleSoundEffect>("ParticleSoundEffect")
        .Field("Delay", &ParticleSoundEffect::Delay)
        .Field("Reset", &ParticleSoundEffect::Reset)
        .Field("Particle", &ParticleSoundEffect::Particle)
        .Field("Sound", &ParticleSoundEffect::Sound);
    engine::RegisterComponent<SetLayerRecursive>("SetLayerRecursive");
    engine::RegisterComponent<AnimatorState>("AnimatorState").Field("State", &AnimatorState::State);
    engine::RegisterComponent<AnimatorTrigger>("AnimatorTrigger").Field("Trigger", &AnimatorTrigger::Trigger);
    engine::RegisterComponent<EventSystemActivator>("EventSystemActivator").Field("EA", &EventSystemActivator::EA);
}
