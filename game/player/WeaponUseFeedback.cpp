/*
 * Listens to the weapon's state changes and answers each use with a count, feedbacks and a flash.
 * The listener starts the flash timer, and OnUpdate runs it down and hides the flash.
 */
#include "game/player/WeaponUseFeedback.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "framework/feedbacks/FeedbackPlayer.h"
#include "framework/weapons/Weapon.h"

void WeaponUseFeedback::OnCreate() {
    _weapon = Owner().GetComponent<framework::Weapon>();
    // Hidden before the weapon check, so the flash starts off even on an object without a weapon.
    if (Flash) Flash->SetActive(false);
    if (!_weapon) return;
    _listener = _weapon->AddOnStateChange([this](framework::Weapon& weapon, framework::WeaponState state) {
        if (state != framework::WeaponState::WeaponUse) return;
        ++_uses;
        if (UseFeedbacks) UseFeedbacks->PlayFeedbacks(weapon.ShootOrigin(), 1.0f);
        if (Flash) {
            Flash->SetActive(true);
            // A use during a flash restarts the full time, so rapid fire can keep it lit without a
            // gap.
            _flashLeft = FLASH_TIME;
        }
    });
}

void WeaponUseFeedback::OnUpdate() {
    if (_flashLeft <= 0.0f) return;
    _flashLeft -= engine::Time::DeltaTime();
    if (_flashLeft <= 0.0f && Flash) Flash->SetActive(false);
}

void WeaponUseFeedback::OnDestroy() {
    // The listener captures this and must be removed before the component is gone.
    if (_weapon && _listener >= 0) _weapon->RemoveOnStateChange(_listener);
    _listener = -1;
}

DM_REGISTER(WeaponUseFeedback) {
    engine::RegisterComponent<WeaponUseFeedback>("WeaponUseFeedback")
        .Field("UseFeedbacks", &WeaponUseFeedback::UseFeedbacks)
        .Field("Flash", &WeaponUseFeedback::Flash);
}
