/*
 * Remembers a source together with the token of the play it started, so a source since reused for
 * another sound is recognised by its different token.
 */
#include "framework/sound/SoundHandle.h"

#include "engine/audio/AudioSource.h"

namespace framework {

void SoundHandle::Play(const std::shared_ptr<engine::AudioClip>& clip, const SoundOptions& options) {
    engine::AudioSource* source = SoundManager::PlaySound(clip, options);
    _source = source;
    _token = source ? SoundManager::PlayToken(*source) : 0;
}

void SoundHandle::Stop() {
    // Source() filters first, so a source that now plays someone else's sound is left running.
    if (auto* source = Source()) SoundManager::StopSound(source);
    _source.Reset();
}

engine::AudioSource* SoundHandle::Source() const {
    engine::AudioSource* source = _source.Get();
    if (!source || SoundManager::PlayToken(*source) != _token) return nullptr;
    return source->IsPlaying() || source->IsPaused() ? source : nullptr;
}

} // namespace framework
