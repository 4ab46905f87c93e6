#pragma once
#include "framework/characters/CharacterAbility.h"

namespace engine {
class CapsuleCollider;
}

namespace framework {

// Crouching: a lower capsule and a slower walk. A forced crouch (a low ceiling, a
// cut-scene) holds until StopForcedCrouch; a crouch by input ends with CrouchStop.
class CharacterCrouch : public CharacterAbility {
public:
    float CrouchedSpeed = 3.0f;
    // The capsule's height while crouched; its feet stay where they are.
    float CrouchedHeight = 1.2f;
    bool ResizeColliderWhenCrouched = true;

    void StartForcedCrouch();
    void StopForcedCrouch();
    void Crouch();
    void CrouchStop();
    bool Crouching() const { return _crouching; }
    bool ForcedCrouch() const { return _forced; }

    void Initialization() override;
    void ProcessAbility() override;
    void ResetAbility() override;

protected:
    void EnterCrouch();
    void ExitCrouch();

    engine::CapsuleCollider* _capsule = nullptr;
    float _standingHeight = 0.0f;
    float _standingCenterY = 0.0f;
    bool _crouching = false;
    bool _forced = false;
    bool _byInput = false;
};

} // namespace framework
