/*
 * Keeps an object's hit points and decides when it dies. Damage records the hit, opens the
 * invincibility and flicker windows, takes the loss here, on MasterHealth or on both, tells the
 * hit listeners and, at zero, goes on to Die. Kill and SetHealth reach Die without Damage's
 * checks. Die marks the death, tells its listeners and destroys the object at once or later
 * through OnUpdate. The windows are end times compared with Time::Seconds, so nothing counts them
 * down.
 */
#include "framework/health/Health.h"

#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "framework/events/LevelEvent.h"

#include <algorithm>

namespace framework {

using engine::Time;

// Content that starts a health at 0 or below makes something that can never be hurt or killed (a
// zombie no shot ends): said once, and a health the object can lose used instead.
void Health::CheckStart() {
    if (InitialHealth > 0.0f && MaximumHealth > 0.0f) return;
    // The valid one of the two values stands in for the other: 0 and 50 start at 50 of 50, 30 and
    // 0 at 30 of 30. With neither above 0 both become 10.
    const float fallback = MaximumHealth > 0.0f ? MaximumHealth : (InitialHealth > 0.0f ? InitialHealth : 10.0f);
    engine::Log::Error("[health] " + Owner().Name() + ": InitialHealth " + std::to_string(InitialHealth) +
                       " and MaximumHealth " + std::to_string(MaximumHealth) + " must be above 0; using " +
                       std::to_string(fallback));
    if (InitialHealth <= 0.0f) InitialHealth = fallback;
    if (MaximumHealth <= 0.0f) MaximumHealth = std::max(fallback, InitialHealth);
}

void Health::OnCreate() {
    CheckStart();
    CurrentHealth = InitialHealth;
    _dead = CurrentHealth <= 0.0f;
}

void Health::OnEnable() {
    if (!ResetHealthOnEnable) return;
    CheckStart();
    CurrentHealth = InitialHealth;
    _dead = CurrentHealth <= 0.0f;
    // A negative time means no window is open and no destruction is due.
    _invincibleUntil = _flickerUntil = _destroyAt = -1.0;
}

void Health::OnUpdate() {
    if (_destroyAt >= 0.0 && Time::Seconds() >= _destroyAt) {
        _destroyAt = -1.0;
        GetWorld().Destroy(&Owner());
    }
}

bool Health::IsInvincible() const { return Invulnerable || Time::Seconds() < _invincibleUntil; }
bool Health::IsFlickering() const { return Time::Seconds() < _flickerUntil; }

void Health::Damage(float damage, engine::GameObject* instigator, float flickerDuration, float invincibilityDuration,
                    const glm::vec3& damageDirection) {
    // Zero damage passes and still counts as a hit, with its windows and notification; a negative
    // amount is dropped and does not heal.
    if (damage < 0.0f || _inDamage || !IsActiveAndEnabled() || _dead || IsInvincible()) return;
    _inDamage = true; // a chain of masters that loops back here stops here

    LastDamage = damage;
    LastDamageDirection = damageDirection;
    LastInstigator = instigator;
    double now = Time::Seconds();
    if (invincibilityDuration > 0.0f) _invincibleUntil = now + invincibilityDuration;
    // A duration of 0 leaves a flicker that is already running untouched.
    if (flickerDuration > 0.0f) _flickerUntil = now + flickerDuration;

    bool forward = MasterHealth && MasterHealth != this;
    bool ownLoss = !(forward && OnlyDamageMaster);
    if (ownLoss) CurrentHealth = std::max(0.0f, CurrentHealth - damage);
    // The master gets the full amount and applies its own checks. A hit of 20 costs both healths
    // 20, or only the master with OnlyDamageMaster set.
    if (forward) MasterHealth->Damage(damage, instigator, flickerDuration, invincibilityDuration, damageDirection);

    // _inDamage is still set here, so a hit listener that damages this health again is ignored.
    _onHit.Invoke(damage, instigator);
    _inDamage = false;
    // Checked after the listeners, since one may have healed it or already killed it; _dead
    // prevents a second Die.
    if (ownLoss && CurrentHealth <= 0.0f && !_dead) Die();
}

// Ignores invulnerability and the invincibility window, and sends no hit notification.
void Health::Kill() {
    if (_dead) return;
    CurrentHealth = 0.0f;
    Die();
}

void Health::Die() {
    // Set before the listeners run, so a Kill from one of them returns at once.
    _dead = true;
    _onDeath.Invoke();
    if (!_dead) return; // a listener revived it
    // Comes after the object's own listeners, so a revival in one of them prevents both this event
    // and the destruction.
    if (IsPlayer) LevelEvent::Trigger(LevelEventType::PlayerDeath, OwnerCharacter);
    if (!DestroyOnDeath || Owner().IsDestroyed()) return;
    if (DelayBeforeDestruction <= 0.0f) GetWorld().Destroy(&Owner());
    else _destroyAt = Time::Seconds() + DelayBeforeDestruction;
}

void Health::Revive() {
    bool wasDead = _dead;
    // An InitialHealth above the maximum is cut: 150 with a maximum of 100 revives at 100.
    CurrentHealth = std::min(InitialHealth, MaximumHealth);
    _dead = CurrentHealth <= 0.0f;
    _invincibleUntil = _flickerUntil = _destroyAt = -1.0;
    // Reviving a living health refills it and clears its windows, but listeners hear only of a
    // real return from death.
    if (wasDead && !_dead) _onRevive.Invoke();
}

// Unlike Revive, this tells no listener and leaves the invincibility and flicker windows running.
void Health::ResetHealthToMaxHealth() {
    CurrentHealth = MaximumHealth;
    _dead = CurrentHealth <= 0.0f;
    _destroyAt = -1.0;
}

void Health::SetHealth(float health) {
    CurrentHealth = std::clamp(health, 0.0f, MaximumHealth);
    if (CurrentHealth <= 0.0f && !_dead) Die();
}

int Health::AddOnHit(HitCallback cb) { return _onHit.Add(std::move(cb)); }
int Health::AddOnDeath(Callback cb) { return _onDeath.Add(std::move(cb)); }
int Health::AddOnRevive(Callback cb) { return _onRevive.Add(std::move(cb)); }

void Health::RemoveListener(int id) {
    if (!_onHit.Remove(id) && !_onDeath.Remove(id)) _onRevive.Remove(id);
}

DM_REGISTER(Health) {
    engine::RegisterComponent<Health>("Health")
        .Field("InitialHealth", &Health::InitialHealth)
        .Field("MaximumHealth", &Health::MaximumHealth)
        .Field("Invulnerable", &Health::Invulnerable)
        .Field("ResetHealthOnEnable", &Health::ResetHealthOnEnable)
        .Field("MasterHealth", &Health::MasterHealth)
        .Field("OnlyDamageMaster", &Health::OnlyDamageMaster)
        .Field("DestroyOnDeath", &Health::DestroyOnDeath)
        .Field("DelayBeforeDestruction", &Health::DelayBeforeDestruction)
        .Field("IsPlayer", &Health::IsPlayer);
}

} // namespace framework
