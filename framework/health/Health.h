#pragma once
#include "engine/scene/Component.h"
#include "framework/health/CallbackList.h"

#include <glm/vec3.hpp>

#include <functional>
#include <vector>

namespace framework {

class Character;

// Hit points of anything that can be hurt: characters, enemies and their body
// parts, props. Damage goes through Damage(), which honours invulnerability and
// the invincibility window a previous hit opened, forwards to a master health,
// and tells the listeners of every hit and of the death.
//
// Characters: a character sets OwnerCharacter (and IsPlayer for a player) on
// its health when it initialises; the death of a player's health then sends the
// level event PlayerDeath with that character.
class Health : public engine::Component {
public:
    using HitCallback = CallbackList<float, engine::GameObject*>::Fn; // (amount, instigator)
    using Callback = CallbackList<>::Fn;

    float InitialHealth = 10.0f;
    float MaximumHealth = 10.0f;
    float CurrentHealth = 10.0f;
    // Takes no damage at all while set.
    bool Invulnerable = false;
    // Back to InitialHealth (and alive) every time the component is enabled: pooled objects.
    bool ResetHealthOnEnable = true;
    // Damage taken here is passed on to this health too (a head to its body).
    Health* MasterHealth = nullptr;
    // With a master health, only the master loses health; this one only notifies.
    bool OnlyDamageMaster = false;
    // At death the object is destroyed after DelayBeforeDestruction seconds (scaled time).
    bool DestroyOnDeath = true;
    float DelayBeforeDestruction = 0.0f;

    bool IsPlayer = false;
    Character* OwnerCharacter = nullptr;

    // The last damage taken, for effects and knock-back: valid until the next hit.
    float LastDamage = 0.0f;
    glm::vec3 LastDamageDirection{0.0f};
    engine::GameObject* LastInstigator = nullptr;

    // Lowers the health by damage unless invulnerable, dead or inside the window
    // of a previous hit; the hit then opens its own invincibility window.
    void Damage(float damage, engine::GameObject* instigator, float flickerDuration, float invincibilityDuration,
                const glm::vec3& damageDirection = glm::vec3(0.0f));
    // Straight to zero, bypassing invulnerability; notifies the death once.
    void Kill();
    // Alive again at full health; a pending destruction is called off.
    void Revive();
    void ResetHealthToMaxHealth();
    // Clamped to 0..MaximumHealth; reaching 0 this way kills.
    void SetHealth(float health);
    void ReceiveHealth(float health) { SetHealth(CurrentHealth + health); }

    bool IsDead() const { return _dead; }
    bool IsAlive() const { return !_dead; }
    // Invulnerable, or inside the invincibility window of the last hit.
    bool IsInvincible() const;
    // The visual flicker of the last hit is still running (renderers read it).
    bool IsFlickering() const;

    // Listeners are called synchronously; each Add returns an id for Remove.
    // Adding or removing a listener from inside a notification is safe.
    int AddOnHit(HitCallback cb);
    int AddOnDeath(Callback cb);
    int AddOnRevive(Callback cb);
    void RemoveListener(int id);

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    void CheckStart();
    void Die();

    CallbackList<float, engine::GameObject*> _onHit;
    CallbackList<> _onDeath;
    CallbackList<> _onRevive;

    bool _dead = false;
    bool _inDamage = false;
    double _invincibleUntil = -1.0;
    double _flickerUntil = -1.0;
    double _destroyAt = -1.0;
};

} // namespace framework
