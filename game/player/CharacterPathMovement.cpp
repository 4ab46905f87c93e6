/*
 * Walks a character along the level's spline by itself, halting while enemies are near and, if
 * allowed, backing off from one that is very close. Initialization finds the path, puts a
 * projector on the character and turns it to face the way ahead. From then on HandleDirection
 * turns the projected percent into movement inputs and a smooth rotation. It also runs Scan at
 * intervals, which leaves the enemy count, the nearest distance and the hold timer that the
 * steering reads until the next scan.
 */
#include "game/player/CharacterPathMovement.h"

#include "engine/scene/World.h"
#include "engine/events/EventBus.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/spline/SplineProjector.h"
#include "engine/time/Time.h"
#include "framework/characters/Character.h"
#include "framework/characters/CharacterHandleWeapon.h"
#include "framework/weapons/WeaponAmmo.h"
#include "framework/characters/CharacterOrientation3D.h"
#include "framework/characters/CharacterRun.h"
#include "framework/weapons/Weapon.h"
#include "game/items/EndPointReached.h"
#include "game/level/LevelPath.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// The tuning numbers are single-precision constants widened to double.
constexpr double LOOK_AHEAD = static_cast<double>(1.1f);
// The facing moves on to the next spline point early: for a point at 0.5 of the path, once the
// character is past 0.4.
constexpr double NEXT_POINT_SHARE = static_cast<double>(0.8f);
constexpr float HOLD_SECONDS = 2.0f;
const char* const SHORT_RANGE_WEAPON = "WeaponFlameThrower";

// Height is ignored. Points that coincide on the ground give a zero vector instead of a division
// by zero, and callers take that as "no direction".
glm::vec3 FlatDirection(const glm::vec3& from, const glm::vec3& to) {
    glm::vec3 d(to.x - from.x, 0.0f, to.z - from.z);
    float len = glm::length(d);
    return len > 1e-5f ? d / len : glm::vec3(0.0f);
}
} // namespace

DM_REGISTER(CharacterPathMovement) {
    using C = CharacterPathMovement;
    engine::RegisterComponent<C>("CharacterPathMovement")
        .Base<framework::CharacterMovement>()
        .Field("_hitScan", &C::_hitScan)
        .Field("Wait", &C::Wait)
        .Field("WalkBack", &C::WalkBack)
        .Field("RunSpeed", &C::RunSpeed)
        .Field("DurationBetweenScans", &C::DurationBetweenScans)
        .Field("ScanRadius", &C::ScanRadius)
        .Field("TargetsMask", &C::TargetsMask)
        .Field("DistanceForWait", &C::DistanceForWait)
        .Field("DistanceShortForWait", &C::DistanceShortForWait)
        .Field("DistanceForWalkBack", &C::DistanceForWalkBack)
        .Field("RotateToFaceMovementDirectionSpeed", &C::RotateToFaceMovementDirectionSpeed);
}

// The path share to steer for: at p 0.5 it is 0.55. The floor of 0.1 gives a target ahead at the
// very start, where p * 1.1 is 0, and the share of maxPosition keeps the target forward after a
// retreat.
double CharacterPathMovement::LookAhead(double p, double maxPosition) {
    double t = std::clamp(p * LOOK_AHEAD, 0.1, 1.0);
    return std::max(t, maxPosition * 0.8);
}

// Yaw only, with +Z as 0 degrees: a point straight along +X gives 90. A point directly above or
// below keeps the present rotation.
glm::quat CharacterPathMovement::FacingTowards(const glm::vec3& point) const {
    glm::vec3 d = FlatDirection(GetCharacter()->GetTransform().Position(), point);
    if (d == glm::vec3(0.0f)) return GetCharacter()->GetTransform().Rotation();
    return engine::Transform::Euler({0.0f, glm::degrees(std::atan2(d.x, d.z)), 0.0f});
}

void CharacterPathMovement::OnCreate() {
    // The end point stops the walk of the character that reaches it; nothing starts it again.
    _endPointReached = engine::EventBus::Subscribe<EndPointReached>([this](const EndPointReached& e) {
        // An end point reached by another character must not stop this one, hence the comparison
        // with this ability.
        if (e.Character && e.Character->FindAbility<CharacterPathMovement>() == this) Wait = true;
    });
}

void CharacterPathMovement::Initialization() {
    CharacterMovement::Initialization();
    // The player may be spawned while its level loads over the one it replaces.
    _levelPath = GetWorld().FindLoadedObjectOfType<LevelPath>();
    // Without a path no projector is made, and HandleDirection falls back on the forced facing
    // direction.
    if (_levelPath && _levelPath->Path && _character) {
        auto* spline = _levelPath->Path;
        _splineProjector = _character->Owner().AddComponent<engine::SplineProjector>();
        _splineProjector->SetTarget(&_character->GetTransform());
        _splineProjector->SetSpline(spline);
        _lookAtPoint = 1;
        _lookAtPointMax = spline->PointCount();
        if (_lookAtPointMax > 1) {
            _lookAt = spline->PointPosition(1);
            _lookAtPercent = spline->PointPercent(1);
        } else {
            // A one-point path has nothing ahead: face its only point and keep that facing.
            _lookAt = spline->PointPosition(0);
            _lookAtPercent = 1.0;
        }
        _tmpRotation = FacingTowards(_lookAt);
        _newMovementQuaternion = _tmpRotation;
        // Set at once, without the gradual turn used later, so the character starts out facing the
        // path.
        _character->GetTransform().SetRotation(_tmpRotation);
    }
    if (_character) {
        _handleWeapon = _character->FindAbility<framework::CharacterHandleWeapon>();
        _characterRun = _character->FindAbility<framework::CharacterRun>();
    }
    BeginRunning();
    // The scan writes into this fixed buffer, so _hitScan caps how many colliders one scan can
    // look at; a negative value gives an empty buffer.
    _hits.assign(static_cast<size_t>(std::max(0, _hitScan)), nullptr);
    _waitDelay = 0;
    _maxPosition = 0;
    SetInputs(0.0f, 1.0f);
}

// Called at the start and after every scan that finds no enemy, so the speed follows a weapon
// change: RunSpeed 6 with a multiplier of 0.5 gives 3. With no weapon in hand, no speed is written
// here.
void CharacterPathMovement::BeginRunning() {
    if (!_characterRun) return;
    _characterRun->RunStart();
    // A refused run (the forced crouch of a search) keeps its speed: else every scan would walk
    // the character a frame's step further, out of a pile at a low frame rate.
    if (!_characterRun->Running()) return;
    framework::Weapon* weapon = _handleWeapon ? _handleWeapon->CurrentWeapon() : nullptr;
    if (!weapon) return;
    float speed = RunSpeed * weapon->MovementMultiplier;
    _characterRun->RunSpeed = speed;
    MovementSpeed = speed;
}

void CharacterPathMovement::WeaponRangeCheck() {
    _distanceToShoot = DistanceForWait;
    framework::Weapon* weapon = _handleWeapon ? _handleWeapon->CurrentWeapon() : nullptr;
    if (weapon && weapon->WeaponID == SHORT_RANGE_WEAPON) _distanceToShoot = DistanceShortForWait;
}

// True only when both the magazine and the reserve are empty. A weapon being reloaded, or one
// without a magazine, does not count as dry.
bool CharacterPathMovement::OutOfAmmunition() const {
    framework::Weapon* weapon = _handleWeapon ? _handleWeapon->CurrentWeapon() : nullptr;
    if (!weapon || !weapon->MagazineBased || weapon->CurrentAmmoLoaded > 0 || weapon->IsReloading()) return false;
    framework::WeaponAmmo* ammo = weapon->Ammo();
    return ammo && ammo->CurrentAmmoAvailable <= 0;
}

// Uses _character unchecked; HandleDirection tests it before calling.
void CharacterPathMovement::Scan() {
    WeaponRangeCheck();
    _numberOfEnemies = 0;
    // With nothing left to shoot, standing still among zombies is a dead end: only one at
    // arm's length holds the walk then.
    const bool dry = OutOfAmmunition();
    auto& self = _character->Owner();
    glm::vec3 at = self.GetTransform().Position();
    _numberOfHits =
        engine::Physics::OverlapSphere(at, ScanRadius, _hits.data(), static_cast<int>(_hits.size()), TargetsMask);
    if (_numberOfHits > 0) {
        // Reset only when something was hit, so an older distance can linger; it has meaning only
        // while _numberOfEnemies is above 0, and its readers test that first.
        _minDistance = std::numeric_limits<float>::max();
        int examined = std::min(static_cast<int>(_hits.size()), _numberOfHits);
        for (int i = 0; i < examined; ++i) {
            engine::Collider* hit = _hits[static_cast<size_t>(i)];
            if (!hit) continue;
            auto& object = hit->Owner();
            // The character's own colliders, and those of objects under it, can lie in the sphere
            // too.
            if (&object == &self || object.GetTransform().IsChildOf(self.GetTransform())) continue;
            if (!object.CompareTag("Enemy")) continue;
            float d = glm::distance(object.GetTransform().Position(), at);
            // Skipped before it is counted, so a far enemy neither holds the walk nor keeps
            // BeginRunning from resuming it.
            if (dry && d > OUT_OF_AMMUNITION_HOLD) continue;
            ++_numberOfEnemies;
            _minDistance = std::min(_minDistance, d);
            if (d < _distanceToShoot) {
                // Each scan that still finds an enemy in range renews the full hold, so it does
                // not run out between scans shorter than that.
                _waitDelay = HOLD_SECONDS;
                if (_characterRun) _characterRun->RunStop();
            }
        }
    }
    if (_numberOfEnemies == 0) BeginRunning();
    else if (_minDistance <= DistanceForWait) _waitDelay = HOLD_SECONDS;
    _lastScanTimestamp = engine::Time::Seconds();
}

void CharacterPathMovement::HandleDirection() {
    // The base runs first so that the inputs set below are the ones that stay.
    CharacterMovement::HandleDirection();
    if (!AbilityAuthorized() || Wait) {
        SetInputs(0.0f, 0.0f);
        return;
    }
    if (!_character) return;

    if (engine::Time::Seconds() - _lastScanTimestamp > DurationBetweenScans) Scan();
    _waitDelay -= engine::Time::DeltaTime();

    // The timer alone does not hold: once a scan counts no enemies, the walk resumes even with
    // time left.
    bool holding = _waitDelay > 0.0f && _numberOfEnemies > 0;
    // With WalkBack on, an enemy at or inside DistanceForWalkBack breaks the hold, so the
    // character can step away instead of standing.
    if (holding && (!WalkBack || _minDistance > DistanceForWalkBack)) {
        SetInputs(0.0f, 0.0f);
        return;
    }

    auto condition = _character->ConditionState.CurrentState();
    if (condition == framework::CharacterConditions::Frozen || condition == framework::CharacterConditions::Dead)
        return;

    if (!_splineProjector) {
        // With no orientation ability either, the direction is zero and the character stands.
        glm::vec3 d = _orientation ? _orientation->ForcedRotationDirection : glm::vec3(0.0f);
        float len = glm::length(d);
        d = len > 1e-5f ? d / len : glm::vec3(0.0f);
        SetInputs(d.x, _moveBack ? -d.z : d.z);
        return;
    }

    double p = _splineProjector->Percent();
    // Past the end there is no point ahead to steer for, so neither inputs nor facing are updated.
    if (p >= 1.0) {
        _waitDelay = 1.0f;
        return;
    }
    double a = p * LOOK_AHEAD;

    bool enemyVeryClose = _numberOfEnemies > 0 && _minDistance <= DistanceForWalkBack;
    if (enemyVeryClose) {
        if (WalkBack) _moveBack = true;
    } else {
        _moveBack = false;
        // The furthest look-ahead reached, which never shrinks and stays put while an enemy is
        // very close. It anchors both the retreat limit and LookAhead.
        if (a > _maxPosition) _maxPosition = a;
    }

    // Limits the retreat: a character that got to p 0.5 has a mark of 0.55 and stops backing off
    // below 0.33.
    if (p < _maxPosition * 0.6 && _numberOfEnemies > 0 && _moveBack) {
        SetInputs(0.0f, 0.0f);
        return;
    }

    auto* spline = _splineProjector->Path;
    auto& transform = _character->GetTransform();
    glm::vec3 sample = spline->Evaluate(LookAhead(p, _maxPosition)).Position;
    glm::vec3 position = transform.Position();
    glm::vec3 direction = FlatDirection(position, sample);
    // FlatDirection returns length 1 or 0, so this only filters out the zero case, leaving the
    // inputs as they were. A retreat flips z alone; x still steers toward the sample.
    if (glm::length(direction) > 0.2f) SetInputs(direction.x, _moveBack ? -direction.z : direction.z);

    // Once the last point has been passed the facing is left alone, which also covers a one-point
    // path.
    if (_lookAtPoint >= _lookAtPointMax) return;
    if (p > _lookAtPercent * NEXT_POINT_SHARE) {
        ++_lookAtPoint;
        if (_lookAtPoint < _lookAtPointMax) {
            _lookAt = spline->PointPosition(_lookAtPoint);
            _lookAtPercent = spline->PointPercent(_lookAtPoint);
        }
    }
    _tmpRotation = FacingTowards(_lookAt);
    // At 0.02 s and speed 5 a frame covers a tenth of the remaining turn; the cap at 1 keeps a
    // long frame from swinging past the target.
    float share = std::min(1.0f, engine::Time::DeltaTime() * RotateToFaceMovementDirectionSpeed);
    _newMovementQuaternion = glm::slerp(transform.Rotation(), _tmpRotation, share);
    transform.SetRotation(_newMovementQuaternion);
}
