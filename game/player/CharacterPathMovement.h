#pragma once
#include "engine/core/Subscription.h"
#include "engine/scene/Layers.h"
#include "framework/characters/CharacterMovement.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <vector>

class LevelPath;
namespace engine {
class Collider;
class SplineProjector;
} // namespace engine
namespace framework {
class CharacterHandleWeapon;
class CharacterRun;
} // namespace framework

// Walks the player along the level path by itself: steers towards a point a little ahead on
// the path, holds still to shoot while enemies are near, optionally backs away from very
// close ones, and turns the character towards the next path point.
//
// The facing is this ability's: characters that use it leave the orientation ability's
// movement facing off, so the orientation only turns them while an aim forces a rotation,
// and then, running in the late step, the aim wins.
class CharacterPathMovement : public framework::CharacterMovement {
public:
    int32_t _hitScan = 30;
    LevelPath* _levelPath = nullptr;
    engine::SplineProjector* _splineProjector = nullptr;
    bool Wait = false;
    bool WalkBack = false;
    float RunSpeed = 5.0f;
    float DurationBetweenScans = 0.0f;
    float ScanRadius = 15.0f;
    engine::LayerMask TargetsMask = engine::LayerMask::All();
    float DistanceForWait = 10.0f;
    float DistanceShortForWait = 5.0f;
    float DistanceForWalkBack = 3.0f;
    float RotateToFaceMovementDirectionSpeed = 10.0f;

    void OnCreate() override;
    void Initialization() override;

    // State a test or the HUD may read.
    float WaitDelay() const { return _waitDelay; }
    double MaxPosition() const { return _maxPosition; }
    int NumberOfEnemies() const { return _numberOfEnemies; }
    float MinDistance() const { return _minDistance; }
    bool MovingBack() const { return _moveBack; }
    int LookAtPoint() const { return _lookAtPoint; }
    float DistanceToShoot() const { return _distanceToShoot; }
    // The path fraction the character steers to for fraction p and the furthest look-ahead so far.
    static double LookAhead(double p, double maxPosition);

protected:
    void HandleDirection() override;

private:
    void BeginRunning();
    void WeaponRangeCheck();
    void Scan();
    // The weapon's magazine is empty and no rounds are left to reload it.
    bool OutOfAmmunition() const;
    // Out of ammunition, only an enemy this near holds the walk.
    static constexpr float OUT_OF_AMMUNITION_HOLD = 2.5f;
    glm::quat FacingTowards(const glm::vec3& point) const;
    void SetInputs(float horizontal, float vertical) {
        _horizontalMovement = horizontal;
        _verticalMovement = vertical;
    }

    framework::CharacterHandleWeapon* _handleWeapon = nullptr;
    framework::CharacterRun* _characterRun = nullptr;
    double _lastScanTimestamp = 0;
    float _waitDelay = 0;
    double _maxPosition = 0;
    std::vector<engine::Collider*> _hits;
    glm::quat _tmpRotation{1, 0, 0, 0};
    glm::quat _newMovementQuaternion{1, 0, 0, 0};
    int _lookAtPoint = 1;
    int _lookAtPointMax = 0;
    glm::vec3 _lookAt{0.0f};
    double _lookAtPercent = 0;
    int _numberOfHits = 0;
    int _numberOfEnemies = 0;
    float _minDistance = 0;
    float _distanceToShoot = 10.0f;
    bool _moveBack = false;
    engine::Subscription _endPointReached;
};
