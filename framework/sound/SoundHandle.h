#pragma once
#include "engine/core/Ref.h"
#include "framework/sound/SoundManager.h"

#include <cstdint>
#include <memory>

namespace framework {

// One sound started through the sound manager, kept so that it can be stopped later (a loop).
// The pool hands a source to other sounds once ours ends, and its objects may go before the
// holder at a world's end: the handle reads as empty then, instead of reaching the wrong sound.
class SoundHandle {
public:
    // The sound held before plays on, no longer held.
    void Play(const std::shared_ptr<engine::AudioClip>& clip, const SoundOptions& options);
    void Stop();
    // The source while it still plays (or is paused) this sound; nullptr otherwise.
    engine::AudioSource* Source() const;
    bool IsPlaying() const { return Source() != nullptr; }

private:
    engine::Ref<engine::AudioSource> _source;
    uint32_t _token = 0;
};

} // namespace framework
