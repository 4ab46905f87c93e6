/*
 * Subscribes to the taps of the pressable on the same object and plays the clip on the UI track
 * for each one, until destruction unsubscribes it.
 */
#include "framework/ui/ButtonSound.h"

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "framework/sound/SoundManager.h"

namespace framework {

void ButtonSound::OnCreate() {
    _pressable = Owner().GetComponent<engine::Pressable>();
    if (!_pressable) {
        engine::Log::Warning("[ui] " + Owner().Path() + ": a button sound without a button or toggle");
        return;
    }
    _listener = _pressable->Tapped.Add([this] { Play(); });
}

void ButtonSound::OnDestroy() {
    // The listener captures this, so it has to go before the component does.
    if (_pressable && _listener) _pressable->Tapped.Remove(_listener);
    _pressable = nullptr;
    _listener = 0;
}

void ButtonSound::Play() {
    if (!IsActiveAndEnabled()) return;
    // Counted before playing, so a tap counts even when there is no clip or the pool drops the
    // sound.
    ++_plays;
    SoundOptions options;
    options.Track = SoundTrack::UI;
    options.Volume = Volume;
    SoundManager::PlaySound(Clip, options);
}

DM_REGISTER(ButtonSound) {
    engine::RegisterComponent<ButtonSound>("ButtonSound")
        .Field("Clip", &ButtonSound::Clip)
        .Field("Volume", &ButtonSound::Volume);
}

} // namespace framework
