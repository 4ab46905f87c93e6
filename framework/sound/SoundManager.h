#pragma once
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class World;
} // namespace engine

namespace framework {

class SoundPool;

enum class SoundTrack { Master, Sfx, Music, UI, Count };

// How one sound plays. Priority 0 is the most important, 256 the least: when
// every pooled source is busy and the pool is at its size limit, a new sound
// takes the place of the least important playing one, or is dropped.
struct SoundOptions {
    SoundTrack Track = SoundTrack::Sfx;
    glm::vec3 Location{0.0f};
    bool Loop = false;
    float Volume = 1.0f;
    float Pitch = 1.0f;
    float FadeInDuration = 0.0f; // seconds of unscaled time from silence up to Volume
    float SpatialBlend = 0.0f;   // 0 flat, 1 fully positional
    int Priority = 128;
    float MinDistance = 1.0f;   // full volume closer than this
    float MaxDistance = 500.0f; // silent beyond this (when positional)
    int Id = 0;                 // any number the caller wants to find the sound by; 0 for none
};

// The play options of a pooled source, next to its AudioSource; the client's mixer reads
// them for the track and the roll-off.
class PooledSound : public engine::Component {
public:
    SoundOptions Options;
    bool InUse() const;
    void OnDestroy() override;

private:
    friend class SoundPool;
    friend class SoundManager;
    SoundPool* _pool = nullptr;
    float _fadeElapsed = 0.0f;
    bool _fading = false;
    bool _reserved = false; // handed out and not yet played to its end
    uint32_t _token = 0;
    engine::AudioSource* _source = nullptr;
};

// The pooled sources of one world (a world service). Sources live on objects of the
// persistent scene, so a scene change does not cut a sound short.
class SoundPool {
public:
    static constexpr int WARM_SIZE = 16;
    static constexpr int MAX_SIZE = 64;

    explicit SoundPool(engine::World& world);
    ~SoundPool();
    SoundPool(const SoundPool&) = delete;
    SoundPool& operator=(const SoundPool&) = delete;

    // Makes every source the pool may hold (MAX_SIZE), so none is made while sounds play.
    void Prepare();
    engine::AudioSource* Play(const std::shared_ptr<engine::AudioClip>& clip, const SoundOptions& options);
    void Stop(engine::AudioSource* source);
    void StopAll(SoundTrack track);
    void PauseAll(SoundTrack track);
    void ResumeAll(SoundTrack track);
    void FreeAll();
    engine::AudioSource* FindById(int id) const;
    int PooledCount() const { return static_cast<int>(_sounds.size()); }
    int PlayingCount() const;

private:
    PooledSound* Acquire(int priority);
    PooledSound* AddOne();
    void StepFades();
    void Forget(PooledSound& sound);
    static bool OnTrack(const PooledSound& s, SoundTrack track);

    friend class PooledSound;
    engine::World& _world;
    std::vector<PooledSound*> _sounds;
    int _hook = 0;
    uint32_t _nextToken = 1;
};

// Volumes of the mixer tracks, 0..1, and playing clips through the current world's pool.
// The client's mixer reads the volumes every frame.
class SoundManager {
public:
    static void SetVolume(SoundTrack track, float volume);
    static float Volume(SoundTrack track);
    // The volume a clip on this track plays at: its track times the master track.
    static float EffectiveVolume(SoundTrack track);
    // What the mixer should play a source at: its own volume times its track (Sfx for sources
    // that are not pooled) times master.
    static float EffectiveVolume(const engine::AudioSource& source);
    static SoundTrack TrackOf(const engine::AudioSource& source);
    static void Reset();

    // A pooled source playing the clip; nullptr without a clip or when every source is busy
    // with more important sounds. The source is the pool's: keep it only while it plays.
    static engine::AudioSource* PlaySound(const std::shared_ptr<engine::AudioClip>& clip,
                                          const SoundOptions& options = {});
    // The current world's pool with all its sources made (a level's load, before its fights).
    static void Prepare();
    // Stops a pooled source and hands it back to the pool; other sources are just stopped.
    static void StopSound(engine::AudioSource* source);
    // Master stops every track.
    static void StopAllSounds(SoundTrack track = SoundTrack::Master);
    static void PauseAllSounds(SoundTrack track = SoundTrack::Master);
    static void ResumeAllSounds(SoundTrack track = SoundTrack::Master);
    // Stops everything and destroys the pooled sources (they are made again on demand).
    static void FreeAllSounds();
    static engine::AudioSource* FindSoundById(int id);
    // Changes every time the pooled source starts a new sound: lets a holder check that a
    // source it kept still plays its sound. 0 for sources that are not pooled.
    static uint32_t PlayToken(const engine::AudioSource& source);

private:
    static inline std::array<float, static_cast<std::size_t>(SoundTrack::Count)> _volumes{1, 1, 1, 1};
};

} // namespace framework
