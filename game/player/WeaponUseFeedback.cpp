/*
 * Turns a weapon's state changes into feedbacks and a short flash. A callback registered at
 * creation handles uses and reload starts, while a pull on an empty weapon is found by polling the
 * trigger in the late update. One flag marks a burst in progress, so the firing feedback starts
 * and stops once per burst, and a countdown run in OnUpdate switches the flash off.
 */
#include "game/player/WeaponUseFeedback.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "framework/feedbacks/FeedbackPlayer.h"
#include "framework/weapons/Weapon.h"

void WeaponUseFeedback::OnCreate() {
    _weapon = Owner().GetComponent<framework::Weapon>();
    if (Flash) Flash->SetActive(false);
    if (!_weapon) return;
    _listener = _weapon->AddOnStateChange([this](framework::Weapon& weapon, framework::WeaponState state) {
        using S = framework::WeaponState;
        // There is no return here: a reload start also goes on to StopFiring below.
        if (state == S::WeaponReloadStart && ReloadFeedbacks)
            ReloadFeedbacks->PlayFeedbacks(weapon.ShootOrigin(), 1.0f);
        // The pause between two uses belongs to the burst, so it must not stop the firing
        // feedback.
        if (state == S::WeaponDelayBetweenUses) return;
        if (state != S::WeaponUse) {
            StopFiring();
            return;
        }
        ++_uses;
        if (UseFeedbacks) UseFeedbacks->PlayFeedbacks(weapon.ShootOrigin(), 1.0f);
        if (FiringFeedbacks && !_firing) FiringFeedbacks->PlayFeedbacks(weapon.ShootOrigin(), 1.0f);
        _firing = true;
        if (Flash) {
            Flash->SetActive(true);
            // Each use restarts the countdown, so uses less than 0.05 s apart keep the flash lit
            // throughout.
            _flashLeft = FLASH_TIME;
        }
    });
}

void WeaponUseFeedback::OnUpdate() {
    if (_flashLeft <= 0.0f) return;
    _flashLeft -= engine::Time::DeltaTime();
    if (_flashLeft <= 0.0f && Flash) Flash->SetActive(false);
}

// Listed after the weapon on its object, this runs after the weapon's own late update and sees
// this frame's pull; listed before it, a frame later.
void WeaponUseFeedback::OnLateUpdate() {
    if (!_weapon) return;
    const bool held = _weapon->TriggerHeld();
    if (!held) {
        // Letting go of the trigger arms the next empty click.
        _emptyPull = false;
        return;
    }
    if (_emptyPull || _weapon->State() != framework::WeaponState::WeaponReloadNeeded) return;
    // Set only once the weapon is found empty, so a trigger held while it runs dry still gets its
    // one click.
    _emptyPull = true;
    if (EmptyFeedbacks) EmptyFeedbacks->PlayFeedbacks(_weapon->ShootOrigin(), 1.0f);
}

void WeaponUseFeedback::StopFiring() {
    if (!_firing) return;
    _firing = false;
    if (FiringFeedbacks) FiringFeedbacks->StopFeedbacks();
}

void WeaponUseFeedback::OnDestroy() {
    // The callback captures this object, so it must not stay registered on the weapon after it.
    if (_weapon && _listener >= 0) _weapon->RemoveOnStateChange(_listener);
    _listener = -1;
}

DM_REGISTER(WeaponUseFeedback) {
    engine::RegisterComponent<WeaponUseFeedback>("WeaponUseFeedback")
        .Field("UseFeedbacks", &WeaponUseFeedback::UseFeedbacks)
        .Field("FiringFeedbacks", &WeaponUseFeedback::FiringFeedbacks)
        .Field("ReloadFeedbacks", &WeaponUseFeedback::ReloadFeedbacks)
        .Field("EmptyFeedbacks", &WeaponUseFeedback::EmptyFeedbacks)
        .Field("Flash", &WeaponUseFeedback::Flash);
}
