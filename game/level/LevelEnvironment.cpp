/*
 * Switches the level's decoration and plays its ambient loop through static functions that act on
 * the current instance. OnCreate sets that instance, so calls made before it or after its
 * destruction change nothing in the scene.
 */
#include "game/level/LevelEnvironment.h"

#include "engine/audio/AudioClip.h"
#include "engine/random/Random.h"
#include "engine/scene/ComponentRegistry.h"

DM_REGISTER(LevelEnvironment) {
    engine::RegisterRecord<LevelEnvironment::Ambience>("LevelAmbience")
        .Field("Fog", &LevelEnvironment::Ambience::Fog)
        .Field("Clip", &LevelEnvironment::Ambience::Clip);
    engine::RegisterComponent<LevelEnvironment>("LevelEnvironment")
        .Field("Rays", &LevelEnvironment::Rays)
        .Field("Dust", &LevelEnvironment::Dust)
        .Field("Fog", &LevelEnvironment::Fog)
        .Field("Ambiences", &LevelEnvironment::Ambiences)
        .Field("AmbienceVolume", &LevelEnvironment::AmbienceVolume);
}

void LevelEnvironment::SetEnvironment() {
    // One draw decides both: below 50 shows rays and dust, 50 to 79 dust alone, 80 and up neither.
    // It is taken even without an instance, so the random sequence advances either way.
    int r = engine::Random::Range(0, 100);
    if (!_instance) return;
    if (_instance->Rays) _instance->Rays->SetActive(r < 50);
    if (_instance->Dust) _instance->Dust->SetActive(r < 80);
}

void LevelEnvironment::SetRays(bool v) {
    if (_instance && _instance->Rays) _instance->Rays->SetActive(v);
}

void LevelEnvironment::PlayAmbience(const std::string& fog) {
    if (!_instance) return;
    LevelEnvironment& self = *_instance;
    // Stopped before the search, so a fog without a match ends in silence.
    self._ambience.Stop();
    for (const Ambience& a : self.Ambiences) {
        // An entry without a clip is passed over, and a later one for the same fog can still play.
        if (a.Fog != fog || !a.Clip) continue;
        framework::SoundOptions options;
        options.Track = framework::SoundTrack::Music;
        options.Loop = true;
        options.Volume = self.AmbienceVolume;
        options.Location = self.GetTransform().Position();
        options.FadeInDuration = 1.5f;
        options.Priority = 0; // never gives way to a burst of effects
        self._ambience.Play(a.Clip, options);
        return;
    }
}
