#pragma once
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/prefs/SaveDatabase.h"
#include "engine/resources/Resources.h"
#include "engine/scene/LayerTable.h"
#include "framework/characters/Character.h"
#include "framework/characters/CharacterController3D.h"
#include "framework/characters/CharacterCrouch.h"
#include "framework/characters/CharacterHandleWeapon.h"
#include "framework/characters/CharacterInventory.h"
#include "framework/characters/CharacterMovement.h"
#include "framework/characters/CharacterOrientation3D.h"
#include "framework/characters/CharacterRun.h"
#include "framework/health/Health.h"
#include "framework/inventory/InventoryItem.h"
#include "support/TestWorld.h"

#include <filesystem>
#include <string>

namespace dmtest {

template <class T> T* Ability(framework::Character* c) { return c->Owner().GetComponent<T>(); }

// A world on the game's content with flat ground at y = 0 and a fresh save database.
class CharacterTest : public WorldTest {
protected:
    CharacterTest() : _savedRoot(engine::Resources::Root()) {
        engine::Resources::SetRoot(DM_CONTENT_DIR);
        engine::LayerTable::Load();
        engine::SaveDatabase::Reset();
        framework::InventoryItem::ClearCache();
        auto* ground = Make("Ground");
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->Size = {60, 1, 60};
    }
    ~CharacterTest() override {
        engine::Resources::SetRoot(_savedRoot);
        engine::SaveDatabase::Reset();
        framework::InventoryItem::ClearCache();
    }

    // A character built the way the sandbox template builds one.
    framework::Character* MakeCharacter(const glm::vec3& position = {0, 0, 0},
                                        framework::CharacterTypes type = framework::CharacterTypes::Player) {
        auto* o = Make("Hero");
        o->SetTag("Player");
        o->GetTransform().SetPosition(position);
        auto* capsule = o->AddComponent<engine::CapsuleCollider>();
        capsule->Radius = 0.4f;
        capsule->Height = 1.8f;
        capsule->Center = {0, 0.9f, 0};
        o->AddComponent<framework::CharacterController3D>();
        auto* health = o->AddComponent<framework::Health>();
        health->InitialHealth = health->MaximumHealth = 50;
        health->DestroyOnDeath = false;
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

private:
    std::filesystem::path _savedRoot;
};

} // namespace dmtest
