/*
 * Steps a weapon from trigger pull to shot, cooldown and reload. WeaponInputStart records the pull
 * and leaves idle; ProcessWeaponState, run from OnLateUpdate once initialized, counts the delays
 * down and calls ShootRequest, which checks rounds, consumes them and calls the derived WeaponUse.
 * An empty magazine leads to WeaponReloadNeeded, and a completed reload ends in ReloadWeapon.
 * State changes go through SetState, which tells the listeners, so they see even a WeaponStop that
 * turns to idle within the same call.
 */
#include "framework/weapons/Weapon.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "framework/weapons/WeaponAim3D.h"
#include "framework/weapons/WeaponAmmo.h"

namespace framework {

using engine::Time;

namespace {
// Frame times of 1/60 s add up to a hair above or below a 0.05 s delay; without
// the slack a 20-per-second weapon would fire every fourth frame instead of every third.
constexpr float TIMER_SLACK = 1e-4f;
} // namespace

// A new state needs a case here and an entry in the name table of DM_REGISTER below.
const char* WeaponStateName(WeaponState state) {
    switch (state) {
    case WeaponState::WeaponIdle: return "WeaponIdle";
    case WeaponState::WeaponStart: return "WeaponStart";
    case WeaponState::WeaponDelayBeforeUse: return "WeaponDelayBeforeUse";
    case WeaponState::WeaponUse: return "WeaponUse";
    case WeaponState::WeaponDelayBetweenUses: return "WeaponDelayBetweenUses";
    case WeaponState::WeaponStop: return "WeaponStop";
    case WeaponState::WeaponInterrupted: return "WeaponInterrupted";
    case WeaponState::WeaponReloadNeeded: return "WeaponReloadNeeded";
    case WeaponState::WeaponReloadStart: return "WeaponReloadStart";
    case WeaponState::WeaponReload: return "WeaponReload";
    case WeaponState::WeaponReloadStop: return "WeaponReloadStop";
    }
    return "";
}

void Weapon::OnStart() {
    if (InitializeOnStart && !_initialized) Initialization();
}

void Weapon::Initialization() {
    _aim = Owner().GetComponent<WeaponAim3D>();
    _ammo = Owner().GetComponent<WeaponAmmo>();
    if (_ammo) _ammo->Initialization(*this);
    // Runs on each call, so initializing again also refills the magazine for free.
    if (MagazineBased) CurrentAmmoLoaded = MagazineSize;
    _triggerHeld = false;
    _delayBeforeUseCounter = _delayBetweenUsesCounter = _reloadCounter = 0.0f;
    _initialized = true;
    SetState(WeaponState::WeaponIdle);
}

// A pull counts for its own frame and the next one: pulled in frame 100, it is held in 100 and 101
// and lapses in 102 even without WeaponInputStop.
bool Weapon::TriggerHeld() const { return _triggerHeld && Time::FrameCount() - _lastPullFrame <= 1; }

bool Weapon::IsReloading() const {
    return _state == WeaponState::WeaponReloadStart || _state == WeaponState::WeaponReload ||
           _state == WeaponState::WeaponReloadStop;
}

void Weapon::WeaponInputStart() {
    if (!IsActiveAndEnabled()) return;
    if (!_initialized) Initialization();
    // Must be read before the pull is recorded below, or no pull would look fresh and a SemiAuto
    // weapon would not fire.
    bool fresh = !TriggerHeld();
    _triggerHeld = true;
    _lastPullFrame = Time::FrameCount();
    // The pull has been recorded even when the weapon is busy, which is what lets an Auto weapon
    // fire on from its cooldown.
    if (_state != WeaponState::WeaponIdle) return;
    if (TriggerMode == TriggerModes::SemiAuto && !fresh) return; // one shot per pull
    SetState(WeaponState::WeaponStart);
}

void Weapon::WeaponInputStop() {
    _triggerHeld = false;
    // Only a shot not yet fired is cancelled. During the cooldown the state stays, so releasing
    // and pulling again does not shorten TimeBetweenUses.
    if (_state == WeaponState::WeaponStart || _state == WeaponState::WeaponDelayBeforeUse) {
        SetState(WeaponState::WeaponInterrupted);
        SetState(WeaponState::WeaponIdle);
    }
}

bool Weapon::InitiateReloadWeapon() {
    if (!_initialized || !MagazineBased || IsReloading() || CurrentAmmoLoaded >= MagazineSize) return false;
    if (_ammo) {
        _ammo->RefreshCurrentAmmoAvailable();
        if (_ammo->CurrentAmmoAvailable <= 0) return false;
    }
    _reloadCounter = ReloadTime;
    SetState(WeaponState::WeaponReloadStart);
    return true;
}

// Rounds move only in ReloadWeapon, so a reload cut short here adds none and takes none from the
// ammo source.
void Weapon::TurnWeaponOff() {
    _triggerHeld = false;
    if (_state == WeaponState::WeaponIdle) return;
    SetState(WeaponState::WeaponStop);
    SetState(WeaponState::WeaponIdle);
}

void Weapon::OnDisable() { TurnWeaponOff(); }

void Weapon::OnLateUpdate() {
    if (_initialized) ProcessWeaponState();
}

void Weapon::ProcessWeaponState() {
    float dt = Time::DeltaTime();
    switch (_state) {
    case WeaponState::WeaponIdle: break;
    case WeaponState::WeaponStart:
        if (DelayBeforeUse > 0.0f) {
            _delayBeforeUseCounter = DelayBeforeUse;
            SetState(WeaponState::WeaponDelayBeforeUse);
        } else {
            ShootRequest();
        }
        break;
    case WeaponState::WeaponDelayBeforeUse:
        _delayBeforeUseCounter -= dt;
        if (_delayBeforeUseCounter <= TIMER_SLACK) ShootRequest();
        break;
    case WeaponState::WeaponUse: // a derived weapon that parks here has finished its use
        _delayBetweenUsesCounter = TimeBetweenUses;
        SetState(WeaponState::WeaponDelayBetweenUses);
        break;
    case WeaponState::WeaponDelayBetweenUses:
        _delayBetweenUsesCounter -= dt;
        if (_delayBetweenUsesCounter > TIMER_SLACK) break;
        // Firing on skips WeaponStop and WeaponIdle. ShootRequest restarts the counter at the full
        // TimeBetweenUses and drops the overshoot: 0.1 s with 0.03 s frames fires on every fourth
        // frame, 0.12 s apart.
        if (TriggerMode == TriggerModes::Auto && TriggerHeld()) {
            ShootRequest();
        } else {
            SetState(WeaponState::WeaponStop);
            SetState(WeaponState::WeaponIdle);
        }
        break;
    case WeaponState::WeaponStop:
    case WeaponState::WeaponInterrupted: SetState(WeaponState::WeaponIdle); break;
    case WeaponState::WeaponReloadNeeded:
        // Tried again each frame, so the reload can start once the ammo source has rounds. Without
        // AutoReload the weapon stays here, ignoring pulls, until a call such as
        // InitiateReloadWeapon or TurnWeaponOff moves it on.
        if (AutoReload) InitiateReloadWeapon();
        break;
    case WeaponState::WeaponReloadStart:
        // The start frame counts towards ReloadTime, but each reload state lasts at least one
        // update, so a ReloadTime of 0 still takes three.
        _reloadCounter -= dt;
        SetState(WeaponState::WeaponReload);
        break;
    case WeaponState::WeaponReload:
        _reloadCounter -= dt;
        if (_reloadCounter <= TIMER_SLACK) SetState(WeaponState::WeaponReloadStop);
        break;
    case WeaponState::WeaponReloadStop:
        // Done before the state change, so listeners of WeaponIdle see the new round count.
        ReloadWeapon();
        SetState(WeaponState::WeaponIdle);
        break;
    }
}

bool Weapon::HasRoundsForShot() const {
    // A magazine weapon looks at its loaded rounds alone; the ammo source matters only when
    // reloading. With neither, shots are unlimited. ConsumeShot must branch the same way.
    if (MagazineBased) return CurrentAmmoLoaded >= AmmoConsumedPerShot;
    return !_ammo || _ammo->EnoughAmmoToFire(AmmoConsumedPerShot);
}

void Weapon::ConsumeShot() {
    if (MagazineBased) CurrentAmmoLoaded -= AmmoConsumedPerShot;
    else if (_ammo) _ammo->ConsumeAmmo(AmmoConsumedPerShot);
}

void Weapon::ShootRequest() {
    // Too few rounds count as empty: 2 loaded with AmmoConsumedPerShot 3 asks for a reload.
    if (!HasRoundsForShot()) {
        if (MagazineBased) {
            SetState(WeaponState::WeaponReloadNeeded);
            ReloadNeeded();
            if (AutoReload) InitiateReloadWeapon();
        } else {
            SetState(WeaponState::WeaponStop);
            SetState(WeaponState::WeaponIdle);
        }
        return;
    }
    ConsumeShot();
    SetState(WeaponState::WeaponUse);
    WeaponUse();
    // Set after WeaponUse returns, so a state chosen inside an override is replaced by the
    // cooldown.
    _delayBetweenUsesCounter = TimeBetweenUses;
    SetState(WeaponState::WeaponDelayBetweenUses);
}

void Weapon::ReloadNeeded() {}

void Weapon::ReloadWeapon() {
    int needed = MagazineSize - CurrentAmmoLoaded;
    if (needed <= 0) return;
    // With 12 of 30 loaded, 18 are needed; if TakeForReload returns 5 the magazine ends at 17.
    CurrentAmmoLoaded += _ammo ? _ammo->TakeForReload(needed) : needed;
}

void Weapon::SetState(WeaponState state) {
    if (state == _state) return;
    // Stored before the callbacks run, so State() agrees with the argument they get.
    _state = state;
    _stateListeners.Invoke(*this, state);
}

int Weapon::AddOnStateChange(std::function<void(Weapon&, WeaponState)> cb) {
    return _stateListeners.Add(std::move(cb));
}
void Weapon::RemoveOnStateChange(int id) { _stateListeners.Remove(id); }

glm::vec3 Weapon::ShootOrigin() const { return GetTransform().TransformPoint(ShootOffset); }
glm::vec3 Weapon::ShootDirection() const { return GetTransform().Forward(); }

DM_REGISTER(Weapon) {
    using S = WeaponState;
    engine::EnumNames::Register<S>({{"WeaponIdle", S::WeaponIdle},
                                    {"WeaponStart", S::WeaponStart},
                                    {"WeaponDelayBeforeUse", S::WeaponDelayBeforeUse},
                                    {"WeaponUse", S::WeaponUse},
                                    {"WeaponDelayBetweenUses", S::WeaponDelayBetweenUses},
                                    {"WeaponStop", S::WeaponStop},
                                    {"WeaponInterrupted", S::WeaponInterrupted},
                                    {"WeaponReloadNeeded", S::WeaponReloadNeeded},
                                    {"WeaponReloadStart", S::WeaponReloadStart},
                                    {"WeaponReload", S::WeaponReload},
                                    {"WeaponReloadStop", S::WeaponReloadStop}});
    engine::EnumNames::Register<TriggerModes>({{"SemiAuto", TriggerModes::SemiAuto}, {"Auto", TriggerModes::Auto}});
    // Registered as a record; concrete weapons register as components and name it as their Base.
    engine::RegisterRecord<Weapon>("Weapon")
        .Field("WeaponID", &Weapon::WeaponID)
        .Field("WeaponName", &Weapon::WeaponName)
        .Field("TriggerMode", &Weapon::TriggerMode)
        .Field("DelayBeforeUse", &Weapon::DelayBeforeUse)
        .Field("TimeBetweenUses", &Weapon::TimeBetweenUses)
        .Field("MagazineBased", &Weapon::MagazineBased)
        .Field("MagazineSize", &Weapon::MagazineSize)
        .Field("AmmoConsumedPerShot", &Weapon::AmmoConsumedPerShot)
        .Field("ReloadTime", &Weapon::ReloadTime)
        .Field("AutoReload", &Weapon::AutoReload)
        .Field("MovementMultiplier", &Weapon::MovementMultiplier)
        .Field("InitializeOnStart", &Weapon::InitializeOnStart)
        .Field("ShootOffset", &Weapon::ShootOffset);
}

} // namespace framework
