/*
 * Ties the level event types to their names in both directions: LevelEventName gives the text for
 * a value, and the registered table pairs each text with its value. The two lists are written out
 * separately, so a new type has to be added to both with the same spelling.
 */
#include "framework/events/LevelEvent.h"

#include "engine/scene/ComponentRegistry.h"

namespace framework {

const char* LevelEventName(LevelEventType type) {
    // There is no default case, so compilers that check switches over enums can warn when a type
    // is left out. The returned strings are literals and need no freeing.
    switch (type) {
    case LevelEventType::SpawnCharacterStarts: return "SpawnCharacterStarts";
    case LevelEventType::LevelStart: return "LevelStart";
    case LevelEventType::LevelComplete: return "LevelComplete";
    case LevelEventType::LevelEnd: return "LevelEnd";
    case LevelEventType::Pause: return "Pause";
    case LevelEventType::UnPause: return "UnPause";
    case LevelEventType::PlayerDeath: return "PlayerDeath";
    case LevelEventType::SpawnComplete: return "SpawnComplete";
    case LevelEventType::RespawnStarted: return "RespawnStarted";
    case LevelEventType::RespawnComplete: return "RespawnComplete";
    case LevelEventType::StarPicked: return "StarPicked";
    case LevelEventType::GameOver: return "GameOver";
    case LevelEventType::CharacterSwap: return "CharacterSwap";
    case LevelEventType::CharacterSwitch: return "CharacterSwitch";
    case LevelEventType::Repaint: return "Repaint";
    case LevelEventType::TogglePause: return "TogglePause";
    case LevelEventType::LoadNextScene: return "LoadNextScene";
    }
    // Reached for a value outside the enum's list, such as one cast from a number; callers get an
    // empty string, not null.
    return "";
}

DM_REGISTER(LevelEventType) {
    using T = LevelEventType;
    // Renaming an entry here breaks whatever refers to the type by its old name, even though the
    // C++ code still compiles.
    engine::EnumNames::Register<T>({{"SpawnCharacterStarts", T::SpawnCharacterStarts},
                                    {"LevelStart", T::LevelStart},
                                    {"LevelComplete", T::LevelComplete},
                                    {"LevelEnd", T::LevelEnd},
                                    {"Pause", T::Pause},
                                    {"UnPause", T::UnPause},
                                    {"PlayerDeath", T::PlayerDeath},
                                    {"SpawnComplete", T::SpawnComplete},
                                    {"RespawnStarted", T::RespawnStarted},
                                    {"RespawnComplete", T::RespawnComplete},
                                    {"StarPicked", T::StarPicked},
                                    {"GameOver", T::GameOver},
                                    {"CharacterSwap", T::CharacterSwap},
                                    {"CharacterSwitch", T::CharacterSwitch},
                                    {"Repaint", T::Repaint},
                                    {"TogglePause", T::TogglePause},
                                    {"LoadNextScene", T::LoadNextScene}});
}

} // namespace framework
