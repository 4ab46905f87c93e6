/*
 * Plays sounds through a pool of reusable audio sources that belongs to the current world, and
 * keeps the volume of each track. Playing and preparing create the pool when there is none, while
 * stopping, pausing, resuming and searching leave a world without one as it is. Each pooled object
 * carries an audio source and a PooledSound, which records the options, the fade-in and a token
 * renewed with every play. The track volumes are static, so they are shared by all worlds.
 */
#include "framework/sound/SoundManager.h"

#include "engine/core/Statics.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace framework {

// ---------------------------------------------------------------- volumes

void SoundManager::SetVolume(SoundTrack track, float volume) {
    _volumes[static_cast<std::size_t>(track)] = std::clamp(volume, 0.0f, 1.0f);
}

float SoundManager::Volume(SoundTrack track) { return _volumes[static_cast<std::size_t>(track)]; }

float SoundManager::EffectiveVolume(SoundTrack track) {
    // Master is returned alone, because the product below would apply it twice.
    if (track == SoundTrack::Master) return Volume(SoundTrack::Master);
    return Volume(track) * Volume(SoundTrack::Master);
}

SoundTrack SoundManager::TrackOf(const engine::AudioSource& source) {
    if (auto* pooled = source.Owner().GetComponent<PooledSound>()) return pooled->Options.Track;
    // A source that did not come from the pool has no options to read and counts as Sfx.
    return SoundTrack::Sfx;
}

float SoundManager::EffectiveVolume(const engine::AudioSource& source) {
    // Three factors multiply: a source at 0.8 on a track at 0.5 with Master at 0.5 gives 0.2.
    return std::clamp(source.Volume, 0.0f, 1.0f) * EffectiveVolume(TrackOf(source));
}

void SoundManager::Reset() { _volumes = {1, 1, 1, 1}; }

// ---------------------------------------------------------------- the pool

bool PooledSound::InUse() const { return _reserved && _source && (_source->IsPlaying() || _source->IsPaused()); }

void PooledSound::OnDestroy() {
    // The pool must drop its pointer to a destroyed sound. _pool is null when the pool has gone
    // first or is freeing everything itself.
    if (_pool) _pool->Forget(*this);
    _pool = nullptr;
}

SoundPool::SoundPool(engine::World& world) : _world(world) {
    _sounds.reserve(MAX_SIZE);
    _hook = _world.AddPhaseHook(engine::Phase::AfterUpdate, [this] { StepFades(); });
}

SoundPool::~SoundPool() {
    // The hook captures this pool, so it must not outlive it. The sounds may, so their links back
    // are cleared too.
    _world.RemovePhaseHook(_hook);
    for (auto* s : _sounds) s->_pool = nullptr;
}

PooledSound* SoundPool::AddOne() {
    // Objects go into the persistent scene, so unloading the scene that asked for a sound does not
    // take its source away.
    auto* object = _world.CreateObject("PooledSound", &_world.PersistentScene());
    auto* source = object->AddComponent<engine::AudioSource>();
    source->PlayOnAwake = false;
    auto* sound = object->AddComponent<PooledSound>();
    sound->_source = source;
    sound->_pool = this;
    _sounds.push_back(sound);
    return sound;
}

void SoundPool::Prepare() {
    while (static_cast<int>(_sounds.size()) < MAX_SIZE) AddOne();
}

bool SoundPool::OnTrack(const PooledSound& s, SoundTrack track) {
    // Master stands for every track here, so an action on Master reaches all sounds.
    return track == SoundTrack::Master || s.Options.Track == track;
}

// Looks for a source in order of cost: a free one, then a new one while the pool is below
// MAX_SIZE, then one taken from a playing sound. A larger Priority number means less important.
// With 10, 128 and 200 playing in a full pool, a request at 128 stops the 200, one at 200 does so
// too because ties give way, and one at 250 gets nullptr.
PooledSound* SoundPool::Acquire(int priority) {
    if (_sounds.empty())
        for (int i = 0; i < WARM_SIZE; ++i) AddOne();
    for (auto* s : _sounds)
        if (!s->InUse()) return s;
    if (static_cast<int>(_sounds.size()) < MAX_SIZE) return AddOne();
    // Full: the least important playing sound gives way, if it is not more important.
    PooledSound* weakest = nullptr;
    for (auto* s : _sounds)
        if (!weakest || s->Options.Priority > weakest->Options.Priority) weakest = s;
    if (!weakest || weakest->Options.Priority < priority) return nullptr;
    weakest->_source->Stop();
    return weakest;
}

engine::AudioSource* SoundPool::Play(const std::shared_ptr<engine::AudioClip>& clip, const SoundOptions& options) {
    // Checked before Acquire, which might otherwise stop a playing sound for a clip that can't be
    // played.
    if (!clip || clip->Missing) return nullptr; // its file was reported once when it loaded
    PooledSound* sound = Acquire(options.Priority);
    if (!sound) return nullptr;
    sound->Options = options;
    sound->_reserved = true;
    // A new token for each play makes handles to the source's earlier sounds read as empty. When
    // the counter wraps, 0 is skipped because PlayToken returns it for sources outside the pool.
    sound->_token = _nextToken++;
    if (_nextToken == 0) _nextToken = 1;
    // Only a positive duration starts a fade, which also keeps the division in StepFades away from
    // zero. A fading sound starts silent and is raised from there.
    sound->_fading = options.FadeInDuration > 0.0f;
    sound->_fadeElapsed = 0.0f;
    sound->Owner().GetTransform().SetPosition(options.Location);
    engine::AudioSource& source = *sound->_source;
    source.Clip = clip;
    source.Loop = options.Loop;
    source.Pitch = options.Pitch;
    source.SpatialBlend = options.SpatialBlend;
    source.Volume = sound->_fading ? 0.0f : options.Volume;
    source.Play();
    return &source;
}

void SoundPool::Stop(engine::AudioSource* source) {
    if (!source) return;
    source->Stop();
    // Dropping the reservation makes the entry available for the next Acquire. A source without a
    // PooledSound is simply stopped.
    if (auto* pooled = source->Owner().GetComponent<PooledSound>()) {
        pooled->_reserved = false;
        pooled->_fading = false;
    }
}

void SoundPool::StopAll(SoundTrack track) {
    // Tests the reservation rather than InUse, so entries whose sound has ended by itself have
    // their flags cleared as well.
    for (auto* s : _sounds)
        if (OnTrack(*s, track) && s->_reserved) Stop(s->_source);
}

void SoundPool::PauseAll(SoundTrack track) {
    // A paused sound still counts as in use, so its source is not given away as free before it is
    // resumed.
    for (auto* s : _sounds)
        if (OnTrack(*s, track) && s->InUse()) s->_source->Pause();
}

void SoundPool::ResumeAll(SoundTrack track) {
    for (auto* s : _sounds)
        if (OnTrack(*s, track) && s->InUse()) s->_source->UnPause();
}

void SoundPool::FreeAll() {
    for (auto* s : _sounds) {
        s->_source->Stop();
        // Cut before the destruction so that the sound's OnDestroy does not erase from the list
        // being walked. With the list empty, the next Acquire warms the pool again.
        s->_pool = nullptr;
        _world.Destroy(&s->Owner());
    }
    _sounds.clear();
}

engine::AudioSource* SoundPool::FindById(int id) const {
    // An Id of 0 means the sound has none, so it matches nothing. If several sounds share an Id,
    // the first in pool order is returned.
    if (id == 0) return nullptr;
    for (auto* s : _sounds)
        if (s->Options.Id == id && s->InUse()) return s->_source;
    return nullptr;
}

int SoundPool::PlayingCount() const {
    int n = 0;
    for (auto* s : _sounds)
        if (s->InUse()) ++n;
    return n;
}

void SoundPool::StepFades() {
    // Fades use unscaled time, so slowing or stopping game time does not hold them up.
    float dt = engine::Time::UnscaledDeltaTime();
    for (auto* s : _sounds) {
        if (!s->_fading) continue;
        // The sound ended or was stopped during its fade, so there is nothing left to raise.
        if (!s->InUse()) {
            s->_fading = false;
            continue;
        }
        // A paused sound keeps its place in the fade and goes on from there when resumed.
        if (s->_source->IsPaused()) continue;
        s->_fadeElapsed += dt;
        // The volume rises linearly to the requested one: for 0.8 over 2 seconds, t is 0.25 after
        // half a second and the volume 0.2.
        float t = std::min(1.0f, s->_fadeElapsed / s->Options.FadeInDuration);
        s->_source->Volume = s->Options.Volume * t;
        if (t >= 1.0f) s->_fading = false;
    }
}

void SoundPool::Forget(PooledSound& sound) { std::erase(_sounds, &sound); }

// ---------------------------------------------------------------- static front

namespace {
SoundPool* CurrentPool() {
    if (!engine::World::HasCurrent()) return nullptr;
    return &engine::World::Current().EnsureService<SoundPool>();
}
// For calls that act on sounds already started, which have nothing to do in a newly made pool.
SoundPool* ExistingPool() {
    if (!engine::World::HasCurrent()) return nullptr;
    return engine::World::Current().GetService<SoundPool>();
}
} // namespace

engine::AudioSource* SoundManager::PlaySound(const std::shared_ptr<engine::AudioClip>& clip,
                                             const SoundOptions& options) {
    auto* pool = CurrentPool();
    return pool ? pool->Play(clip, options) : nullptr;
}

void SoundManager::Prepare() {
    if (auto* pool = CurrentPool()) pool->Prepare();
}

void SoundManager::StopSound(engine::AudioSource* source) {
    if (!source) return;
    if (auto* pool = ExistingPool()) {
        pool->Stop(source);
    } else {
        // Without a pool there is no reservation to release, but the source itself still has to
        // fall silent.
        source->Stop();
    }
}

void SoundManager::StopAllSounds(SoundTrack track) {
    if (auto* pool = ExistingPool()) pool->StopAll(track);
}

void SoundManager::PauseAllSounds(SoundTrack track) {
    if (auto* pool = ExistingPool()) pool->PauseAll(track);
}

void SoundManager::ResumeAllSounds(SoundTrack track) {
    if (auto* pool = ExistingPool()) pool->ResumeAll(track);
}

void SoundManager::FreeAllSounds() {
    if (auto* pool = ExistingPool()) pool->FreeAll();
}

engine::AudioSource* SoundManager::FindSoundById(int id) {
    auto* pool = ExistingPool();
    return pool ? pool->FindById(id) : nullptr;
}

uint32_t SoundManager::PlayToken(const engine::AudioSource& source) {
    auto* pooled = source.Owner().GetComponent<PooledSound>();
    return pooled ? pooled->_token : 0;
}

DM_REGISTER(SoundTrack) {
    engine::EnumNames::Register<SoundTrack>({{"Master", SoundTrack::Master},
                                             {"Sfx", SoundTrack::Sfx},
                                             {"Music", SoundTrack::Music},
                                             {"UI", SoundTrack::UI}});
}

} // namespace framework

DM_RESET_STATICS(&framework::SoundManager::Reset);
