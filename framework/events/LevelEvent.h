/*
 * Defines the events that announce changes in a level's course and sends them over the event bus.
 */
#pragma once
#include "engine/events/EventBus.h"

namespace framework {

class Character;

// A new type also needs its name in LevelEventName and in the registered table.
enum class LevelEventType {
    SpawnCharacterStarts,
    LevelStart,
    LevelComplete,
    LevelEnd,
    Pause,
    UnPause,
    PlayerDeath,
    SpawnComplete,
    RespawnStarted,
    RespawnComplete,
    StarPicked,
    GameOver,
    CharacterSwap,
    CharacterSwitch,
    Repaint,
    TogglePause,
    LoadNextScene,
};

const char* LevelEventName(LevelEventType type);

// Level-wide happenings, with the character they concern when there is one.
struct LevelEvent {
    LevelEventType EventType;
    Character* OriginCharacter = nullptr;

    // The character may be left out, so listeners must expect a null OriginCharacter.
    static void Trigger(LevelEventType type, Character* character = nullptr) {
        engine::EventBus::Trigger(LevelEvent{type, character});
    }
};

} // namespace framework
