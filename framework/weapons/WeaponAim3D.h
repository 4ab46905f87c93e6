#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

#include <glm/vec3.hpp>

namespace framework {

class Weapon;

enum class AimControls {
    Off,    // no aim of its own: OffAim decides (straight ahead of the weapon's holder)
    Script, // whatever SetCurrentAim was given last
    Mouse,  // towards what lies under the first finger / pointer, seen from the main camera
    Center, // towards what lies at the centre of the main camera's view
};

// Turns its weapon towards an aim direction each frame. The steps are virtual so
// a game component can derive and replace how the aim is found.
//
// Restricted aim (Unrestricted3DAim off) keeps the weapon level: the aim loses
// its vertical part. MoveCameraTargetTowardsReticle is read by camera set-ups.
class WeaponAim3D : public engine::Component {
public:
    AimControls AimControl = AimControls::Script;
    bool Unrestricted3DAim = false;
    bool MoveCameraTargetTowardsReticle = false;
    // Pointer and centre modes: how far the camera ray looks, and what it can hit.
    float AimMaxDistance = 100.0f;
    engine::LayerMask AimLayerMask = engine::LayerMask::All();

    // The direction the weapon aims at (world space, not normalised).
    glm::vec3 CurrentAim() const { return _currentAim; }
    // Script aim. With setAimAsLastNonNullMovement the direction is also kept as
    // the last movement, which Off aim falls back to.
    void SetCurrentAim(const glm::vec3& aim, bool setAimAsLastNonNullMovement = false);
    glm::vec3 LastNonNullMovement() const { return _lastNonNullMovement; }
    // The direction the weapon was last turned to (unit length).
    glm::vec3 AimDirection() const { return _direction; }

    void OnCreate() override;
    void OnUpdate() override;

protected:
    // Per frame, in this order.
    virtual void DetectWeaponMode() {}
    virtual void GetCurrentAim();
    virtual void DetermineWeaponRotation();

    // The aim when AimControl is Off.
    virtual void GetOffAim();
    // Camera ray (pointer or centre) towards the first hit, or its far end.
    bool AimFromCamera(bool centre, glm::vec3& aim) const;

    glm::vec3 _currentAim{0.0f, 0.0f, 1.0f};
    glm::vec3 _lastNonNullMovement{0.0f, 0.0f, 1.0f};
    glm::vec3 _direction{0.0f, 0.0f, 1.0f};
};

} // namespace framework
