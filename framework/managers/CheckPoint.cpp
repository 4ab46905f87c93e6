/*
 * Moves a character onto the checkpoint's own position and rotation, then clears the velocity held
 * by its controller.
 */
#include "framework/managers/CheckPoint.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/characters/Character.h"
#include "framework/characters/CharacterController3D.h"

namespace framework {

void CheckPoint::SpawnPlayer(Character& character) const {
    auto& t = character.GetTransform();
    t.SetPositionAndRotation(GetTransform().Position(), GetTransform().Rotation());
    // The controller is optional; a character without one is only moved.
    if (auto* controller = character.Owner().GetComponent<CharacterController3D>()) controller->ResetVelocity();
}

DM_REGISTER(CheckPoint) { engine::RegisterComponent<CheckPoint>("CheckPoint"); }

} // namespace framework
