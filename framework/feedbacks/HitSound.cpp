/*
 * Subscribes to the hit notifications of one Health and answers them with a sound at this object's
 * position, limited in rate by unscaled time.
 */
#include "framework/feedbacks/HitSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/random/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "framework/health/Health.h"

namespace framework {

DM_REGISTER(HitSound) {
    engine::RegisterComponent<HitSound>("HitSound")
        .Field("Target", &HitSound::Target)
        .Field("Clip", &HitSound::Clip)
        .Field("Track", &HitSound::Track)
        .Field("Volume", &HitSound::Volume)
        .Field("MinPitch", &HitSound::MinPitch)
        .Field("MaxPitch", &HitSound::MaxPitch)
        .Field("SpatialBlend", &HitSound::SpatialBlend)
        .Field("MinInterval", &HitSound::MinInterval)
        .Field("Priority", &HitSound::Priority);
}

void HitSound::OnCreate() {
    // Target is read only here; changing it later does not move the subscription.
    _health = Target ? Target : Owner().GetComponent<Health>();
    // The listener captures this, so OnDestroy has to remove it. The hit's amount and instigator
    // are ignored.
    if (_health) _listener = _health->AddOnHit([this](auto&&...) { OnHit(); });
}

void HitSound::OnDestroy() {
    if (_health && _listener) _health->RemoveListener(_listener);
    _listener = 0;
}

void HitSound::OnHit() {
    // The subscription lasts while the component is disabled, so this check is what keeps it
    // silent then.
    if (!Clip || !IsActiveAndEnabled()) return;
    double now = engine::Time::UnscaledSeconds();
    // Counted from the last accepted hit: with 0.08, hits at 1.00, 1.05 and 1.09 play the first
    // and third.
    if (now - _last < MinInterval) return;
    _last = now;
    SoundOptions options;
    options.Track = Track;
    options.Location = GetTransform().Position();
    options.Volume = Volume;
    options.Pitch = engine::Random::Range(MinPitch, MaxPitch);
    options.SpatialBlend = SpatialBlend;
    options.Priority = Priority;
    if (SoundManager::PlaySound(Clip, options)) ++_plays;
}

} // namespace framework
