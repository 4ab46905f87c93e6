/*
 * Each late update turns the canvas's active panel into a wanted state and restarts the loops only
 * when that state differs from _playing. StopAll clears both handles and the state together, so
 * after a disable the next update with a map or results panel up starts its sounds again.
 */
#include "game/ui/UIMusic.h"

#include "engine/audio/AudioClip.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/ui/UICanvas.h"

DM_REGISTER(UIMusic) {
    engine::RegisterComponent<UIMusic>("UIMusic")
        .Field("Canvas", &UIMusic::Canvas)
        .Field("MapMusic", &UIMusic::MapMusic)
        .Field("MapAmbience", &UIMusic::MapAmbience)
        .Field("ResultsMusic", &UIMusic::ResultsMusic)
        .Field("Volume", &UIMusic::Volume)
        .Field("AmbienceVolume", &UIMusic::AmbienceVolume)
        .Field("FadeIn", &UIMusic::FadeIn);
}

void UIMusic::StopAll() {
    _music.Stop();
    _ambience.Stop();
    _playing = 0;
}

void UIMusic::OnLateUpdate() {
    if (!Canvas) return;
    // Results outlast their panel: with _playing at 2 and no panel active, wanted stays 2, while
    // with _playing at 1 it drops to 0 and the map's sounds stop.
    UICanvas::Panel* active = Canvas->Active();
    // The map's shop and settings keep the map's music: they are screens of the same menu.
    int wanted = active && active == Canvas->End                                                              ? 2
                 : active && (active == Canvas->Menu || active == Canvas->Shop || active == Canvas->Settings) ? 1
                 : _playing == 2                                                                              ? 2
                                                                                                              : 0;
    if (wanted == _playing) return;
    StopAll();
    framework::SoundOptions options;
    options.Track = framework::SoundTrack::Music;
    options.Loop = true;
    options.FadeInDuration = FadeIn;
    options.Priority = 0;
    if (wanted == 2) {
        // The level's mood stops for the results' tune.
        framework::SoundManager::StopAllSounds(framework::SoundTrack::Music);
        options.Volume = Volume;
        if (ResultsMusic) _music.Play(ResultsMusic, options);
    } else if (wanted == 1) {
        // Both calls share one options object, so the tune must be played before the track and
        // volume are changed for the ambience.
        options.Volume = Volume;
        if (MapMusic) _music.Play(MapMusic, options);
        // Weather, not music: under the effects volume.
        options.Track = framework::SoundTrack::Sfx;
        options.Volume = AmbienceVolume;
        if (MapAmbience) _ambience.Play(MapAmbience, options);
    }
    // Recorded even when a clip is unset, so a missing one is not tried again every frame.
    _playing = wanted;
}
