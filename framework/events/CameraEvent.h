#pragma once
#include "engine/events/EventBus.h"

namespace framework {

class Character;

enum class CameraEventType { SetTargetCharacter, StartFollowing, StopFollowing, RefreshPosition };

// What the level camera does about the player, on the event bus.
struct CameraEvent {
    CameraEventType EventType;
    Character* TargetCharacter = nullptr;
    static void Trigger(CameraEventType type, Character* character = nullptr) {
        engine::EventBus::Trigger(CameraEvent{type, character});
    }
};

} // namespace framework
