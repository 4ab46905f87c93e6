#pragma once
#include "engine/scene/Component.h"
#include "framework/health/CallbackList.h"

#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <vector>

namespace framework {

class WeaponAim3D;
class WeaponAmmo;

enum class WeaponState {
    WeaponIdle,
    WeaponStart,
    WeaponDelayBeforeUse,
    WeaponUse,
    WeaponDelayBetweenUses,
    WeaponStop,
    WeaponInterrupted,
    WeaponReloadNeeded,
    WeaponReloadStart,
    WeaponReload,
    WeaponReloadStop,
};
const char* WeaponStateName(WeaponState state);

enum class TriggerModes { SemiAuto, Auto };

// Base of every weapon: the trigger, rate of fire, magazine and reload as a state
// machine run once per frame after the updates (so input given in any update
// counts the same frame). Derived weapons say what one use does (WeaponUse).
//
// The trigger: call WeaponInputStart on every frame it is held. An Auto weapon
// keeps firing while pulls keep coming (this frame or the last) and stops at
// once on WeaponInputStop; a SemiAuto weapon fires once per pull from idle.
//
// Magazine: without a WeaponAmmo on the object a reload refills the magazine
// for free; with one, a reload takes its rounds from the ammo source.
class Weapon : public engine::Component {
public:
    std::string WeaponID;
    std::string WeaponName;
    TriggerModes TriggerMode = TriggerModes::Auto;
    float DelayBeforeUse = 0.0f;
    float TimeBetweenUses = 1.0f;
    bool MagazineBased = false;
    int MagazineSize = 30;
    int AmmoConsumedPerShot = 1;
    int CurrentAmmoLoaded = 0;
    float ReloadTime = 2.0f;
    // Starts a reload by itself when a shot finds the magazine empty.
    bool AutoReload = false;
    // Read by the movement of the character holding the weapon.
    float MovementMultiplier = 1.0f;
    bool InitializeOnStart = false;
    // Local offset of the muzzle: where shots and projectiles start.
    glm::vec3 ShootOffset{0.0f};

    // Fills the magazine, finds the aim and ammo components, back to idle.
    virtual void Initialization();
    bool Initialized() const { return _initialized; }

    void WeaponInputStart();
    void WeaponInputStop();
    // Starts a reload when the magazine is not full and rounds are at hand; false otherwise.
    bool InitiateReloadWeapon();
    // Drops whatever the weapon was doing (a reload too) and goes idle.
    void TurnWeaponOff();

    WeaponState State() const { return _state; }
    bool IsReloading() const;
    bool TriggerHeld() const;

    // The object that holds the weapon (a character); hits name it as the instigator.
    engine::GameObject* WeaponOwner() const { return _weaponOwner; }
    void SetOwner(engine::GameObject* owner) { _weaponOwner = owner; }
    // The owner, or the weapon's own object when it has none.
    engine::GameObject* Instigator() const { return _weaponOwner ? _weaponOwner : &Owner(); }

    WeaponAim3D* Aim() const { return _aim; }
    WeaponAmmo* Ammo() const { return _ammo; }

    // Muzzle position and direction (the object's forward) in world space.
    glm::vec3 ShootOrigin() const;
    glm::vec3 ShootDirection() const;

    // Called with the new state on every change (feedbacks, animation).
    int AddOnStateChange(std::function<void(Weapon&, WeaponState)> cb);
    void RemoveOnStateChange(int id);

    void OnStart() override;
    void OnLateUpdate() override;
    void OnDisable() override;

protected:
    // One use of the weapon: a shot, a projectile, a swing.
    virtual void WeaponUse() {}
    // The trigger asks for a use: ammunition is checked and consumed here.
    virtual void ShootRequest();
    // The magazine is empty; the weapon waits in WeaponReloadNeeded.
    virtual void ReloadNeeded();
    // The reload has run its time: rounds go into the magazine.
    virtual void ReloadWeapon();
    virtual void ProcessWeaponState();
    void SetState(WeaponState state);

    WeaponAim3D* _aim = nullptr;
    WeaponAmmo* _ammo = nullptr;

private:
    bool HasRoundsForShot() const;
    void ConsumeShot();

    WeaponState _state = WeaponState::WeaponIdle;
    bool _initialized = false;
    bool _triggerHeld = false;
    int64_t _lastPullFrame = -10;
    float _delayBeforeUseCounter = 0.0f;
    float _delayBetweenUsesCounter = 0.0f;
    float _reloadCounter = 0.0f;
    engine::GameObject* _weaponOwner = nullptr;
    CallbackList<Weapon&, WeaponState> _stateListeners;
};

} // namespace framework
