/*
 * Builds the character that the character tests share and gives a short way to reach its
 * abilities. MakeCharacter puts collider, controller, health, character and then abilities on one
 * object; the numbers set here, such as speeds and health, are the ones the tests expect.
 */
#pragma once
#include "engine/physics/CapsuleCollider.h"
#include "framework/characters/Character.h"
#include "framework/characters/CharacterController3D.h"
#include "framework/characters/CharacterCrouch.h"
#include "framework/characters/CharacterHandleWeapon.h"
#include "framework/characters/CharacterInventory.h"
#include "framework/characters/CharacterMovement.h"
#include "framework/characters/CharacterOrientation3D.h"
#include "framework/characters/CharacterRun.h"
#include "framework/health/Health.h"
#include "support/ContentWorldTest.h"

#include <string>

namespace dmtest {

// T appears only in the result, so callers have to name it.
template <class T> T* Ability(framework::Character* c) { return c->Owner().GetComponent<T>(); }

class CharacterTest : public ContentWorldTest {
protected:
    // A character built the way the sandbox template builds one.
    framework::Character* MakeCharacter(const glm::vec3& position = {0, 0, 0},
                                        framework::CharacterTypes type = framework::CharacterTypes::Player) {
        auto* o = Make("Hero");
        o->SetTag("Player");
        o->GetTransform().SetPosition(position);
        auto* capsule = o->AddComponent<engine::CapsuleCollider>();
        capsule->Radius = 0.4f;
        capsule->Height = 1.8f;
        // Half the height, which puts the feet at the object's position.
        capsule->Center = {0, 0.9f, 0};
        o->AddComponent<framework::CharacterController3D>();
        auto* health = o->AddComponent<framework::Health>();
        health->InitialHealth = health->MaximumHealth = 50;
        // The object is kept after death so that tests can still read its condition and position.
        health->DestroyOnDeath = false;
        // Comes after the maximum is set, or the current health would be filled from the old
        // maximum.
        health->ResetHealthToMaxHealth();
        auto* c = o->AddComponent<framework::Character>();
        c->CharacterType = type;
        o->AddComponent<framework::CharacterMovement>()->WalkSpeed = 4;
        o->AddComponent<framework::CharacterRun>()->RunSpeed = 8;
        o->AddComponent<framework::CharacterCrouch>()->CrouchedSpeed = 2;
        o->AddComponent<framework::CharacterOrientation3D>();
        o->AddComponent<framework::CharacterHandleWeapon>();
        auto* inventory = o->AddComponent<framework::CharacterInventory>();
        inventory->MainInventoryName = "VantrelMainInventory";
        inventory->WeaponInventoryName = "VantrelWeaponInventory";
        return c;
    }
};

} // namespace dmtest
