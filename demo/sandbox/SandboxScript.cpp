/*
 * Drives the player through a scripted run of shooting, a walk to a pick-up, loot draws and a
 * save, logging each result. OnStart launches Play as a coroutine, which waits for the level to
 * spawn a player, restores and tops up the inventories, and then runs FireAt once per weapon. The
 * two routines share _shots: FireAt counts shots in it and sets it to -1 when finished, which Play
 * waits for, so only one FireAt may run at a time. Level events are logged on the side and do not
 * steer the run.
 */
#include "demo/sandbox/SandboxScript.h"

#include "engine/log/Log.h"
#include "engine/prefs/SaveDatabase.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "framework/characters/Character.h"
#include "framework/characters/CharacterHandleWeapon.h"
#include "framework/characters/CharacterInventory.h"
#include "framework/characters/CharacterMovement.h"
#include "framework/characters/CharacterOrientation3D.h"
#include "framework/events/GameEvent.h"
#include "framework/health/Health.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/ItemPicker.h"
#include "framework/managers/InventorySaver.h"
#include "framework/managers/LevelManager.h"
#include "framework/weapons/Weapon.h"
#include "framework/weapons/WeaponAim3D.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <cstdio>

namespace demo {
using namespace framework;

namespace {
const char* TAG = "[sandbox] ";

// Rounds to one decimal, and %g drops a trailing zero: 2.04 gives "2" and 2.06 gives "2.1".
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::round(value * 10.0f) / 10.0f);
    return text;
}

// A missing target or one without Health reads as 0, which in the log looks the same as no health
// left.
float HealthOf(const engine::GameObject* target) {
    auto* health = target ? target->GetComponent<Health>() : nullptr;
    return health ? health->CurrentHealth : 0.0f;
}
} // namespace

// The handle in _levelEvents keeps the subscription; OnDisable resets it, so events are received
// only between the two calls.
void SandboxScript::OnEnable() { _levelEvents = engine::EventBus::Subscribe<LevelEvent>(this); }
void SandboxScript::OnDisable() { _levelEvents.Reset(); }

void SandboxScript::OnEvent(const LevelEvent& event) {
    std::string who = event.OriginCharacter ? " (" + event.OriginCharacter->Owner().Name() + ")" : "";
    engine::Log::Info(std::string(TAG) + "level event " + LevelEventName(event.EventType) + who);
}

void SandboxScript::OnStart() { StartRoutine(Play()); }

engine::Routine SandboxScript::Play() {
    // The manager may not exist in the first frames, hence the null check. There is no time limit
    // on this wait.
    co_await engine::WaitUntil{[] {
        auto* level = LevelManager::Instance();
        return level && level->Spawned();
    }};
    auto& players = LevelManager::Instance()->Players();
    if (players.empty()) {
        engine::Log::Warning(std::string(TAG) + "no player spawned: nothing to play");
        co_return;
    }
    // LoadSave, GiveStartingItems, AimAt and FireAt use _player without a null check, so they may
    // run only after this line.
    _player = players.front();
    // One frame for the player's inventories and abilities to start.
    co_await engine::NextFrame{};
    engine::Log::Info(std::string(TAG) + "player " + _player->Owner().Name() + " ready at y " +
                      Number(_player->GetTransform().Position().y));

    // The save comes first so that GiveStartingItems sees what is already held and adds only what
    // is short.
    LoadSave();
    GiveStartingItems();

    StartRoutine(FireAt(HitscanTarget, HitscanWeaponID));
    co_await engine::WaitUntil{[this] { return _shots < 0; }};
    // The first run left _shots at -1. FireAt's opening assignment of 0 has to happen before the
    // next wait looks at it, or that wait would end at once.
    StartRoutine(FireAt(ProjectileTarget, ProjectileWeaponID));
    co_await engine::WaitUntil{[this] { return _shots < 0; }};

    auto* movement = _player->FindAbility<CharacterMovement>();
    auto* orientation = _player->FindAbility<CharacterOrientation3D>();
    auto* inventories = _player->FindAbility<CharacterInventory>();
    auto* picker = PickUp ? PickUp->GetComponent<ItemPicker>() : nullptr;
    // AimAt switched forced rotation on; left on, it would keep the player facing the last target
    // during the walk.
    if (orientation) orientation->ForcedRotation = false;
    if (movement && picker) {
        const std::string item = picker->Item ? picker->Item->ItemID : "?";
        Inventory* main = inventories ? inventories->MainInventory() : nullptr;
        int before = main ? main->GetQuantity(item) : 0;
        float walked = 0.0f;
        // Ends with the pick-up or after 8 seconds of summed frame time, so a blocked path cannot
        // hold up the rest of the run.
        while (!picker->Picked() && walked < 8.0f) {
            glm::vec3 to = PickUp->GetTransform().Position() - _player->GetTransform().Position();
            // Only the ground direction counts. Practically on top of the item the vector is left
            // unnormalized, since dividing by a length near zero would give unusable input. World
            // z goes to the vertical movement axis.
            to.y = 0.0f;
            if (glm::length(to) > 1e-3f) to = glm::normalize(to);
            movement->SetHorizontalMovement(to.x);
            movement->SetVerticalMovement(to.z);
            co_await engine::NextFrame{};
            walked += engine::Time::DeltaTime();
        }
        movement->SetMovement({0.0f, 0.0f});
        if (picker->Picked())
            engine::Log::Info(std::string(TAG) + "picked up " + item + " after walking " + Number(walked) +
                              " s: " + (main ? main->InventoryName : "?") + " holds " +
                              std::to_string(main ? main->GetQuantity(item) : 0) + " (was " + std::to_string(before) +
                              ")");
        else engine::Log::Warning(std::string(TAG) + "the player never reached the pick-up");
    }

    // The loot draws need only the main inventory, so they also run when the walk was skipped or
    // the pick-up was never reached.
    if (Inventory* main = inventories ? inventories->MainInventory() : nullptr) {
        for (int i = 0; i < LootDraws; ++i) {
            const InventoryLoot* entry = LootTable.GetLootEntry();
            if (!entry) {
                engine::Log::Warning(std::string(TAG) + "the loot table has nothing to draw");
                break;
            }
            int quantity = InventoryLootTable::DrawQuantity(*entry);
            main->AddItem(entry->Loot, quantity);
            engine::Log::Info(std::string(TAG) + "loot: " + entry->Loot->ItemID + " x" + std::to_string(quantity));
        }
    }

    // Triggered after the pick-up and the loot, so a save made on this event includes both.
    GameEvent::Trigger("Save");
    _finished = true;
    engine::Log::Info(std::string(TAG) + "done");
}

void SandboxScript::LoadSave() {
    auto* inventories = _player->FindAbility<CharacterInventory>();
    Inventory* main = inventories ? inventories->MainInventory() : nullptr;
    Inventory* weapons = inventories ? inventories->WeaponInventory() : nullptr;
    std::string text;
    // The main inventory's save decides for both inventories: without it the weapons are not
    // loaded either. The text read here only proves that a save exists; LoadSavedInventory does
    // the loading.
    if (!main || !engine::SaveDatabase::Get().ReadSave(main->SaveName(), text)) {
        engine::Log::Info(std::string(TAG) + "no saved inventory: first run");
        return;
    }
    _loadedSave = true;
    for (Inventory* inventory : {main, weapons}) {
        if (!inventory) continue;
        inventory->LoadSavedInventory();
        engine::Log::Info(std::string(TAG) + "loaded " + inventory->InventoryName + ": " +
                          InventorySaver::Describe(*inventory));
    }
}

void SandboxScript::GiveStartingItems() {
    auto* inventories = _player->FindAbility<CharacterInventory>();
    Inventory* main = inventories ? inventories->MainInventory() : nullptr;
    Inventory* weapons = inventories ? inventories->WeaponInventory() : nullptr;
    if (!main) {
        engine::Log::Warning(std::string(TAG) + "the player has no main inventory");
        return;
    }
    for (const std::string& id : {HitscanWeaponID, ProjectileWeaponID}) {
        // Both inventories are counted because a weapon may sit in either one. Looking at the main
        // one alone could add a second copy of a weapon held in the other.
        int held = main->GetQuantity(id) + (weapons ? weapons->GetQuantity(id) : 0);
        if (held == 0) main->AddItem(InventoryItem::FromID(id), 1);
    }
    // Adds the full quantity when short, not the difference: with AmmoQuantity 100 and 30 held, it
    // asks for 100 more.
    if (main->GetQuantity(AmmoItemID) < AmmoQuantity) main->AddItem(InventoryItem::FromID(AmmoItemID), AmmoQuantity);
}

// Turns the body and the weapon along the same direction, measured from the weapon when one is
// equipped and from the player otherwise. The direction is not normalized. Forced rotation stays
// on afterwards, until Play clears it.
void SandboxScript::AimAt(const engine::GameObject& target) {
    auto* handle = _player->FindAbility<CharacterHandleWeapon>();
    Weapon* weapon = handle ? handle->CurrentWeapon() : nullptr;
    glm::vec3 from = weapon ? weapon->GetTransform().Position() : _player->GetTransform().Position();
    glm::vec3 direction = target.GetTransform().Position() - from;
    if (auto* orientation = _player->FindAbility<CharacterOrientation3D>()) {
        orientation->ForcedRotation = true;
        orientation->ForcedRotationDirection = direction;
    }
    if (auto* aim = weapon ? weapon->Owner().GetComponent<WeaponAim3D>() : nullptr) aim->SetCurrentAim(direction);
}

// Each way out sets _shots to -1, because Play would otherwise wait forever; a new early exit must
// do the same. The id is held by reference across suspensions, so the caller's string has to
// outlive the routine: the members Play passes do, a temporary would not.
engine::Routine SandboxScript::FireAt(engine::GameObject* target, const std::string& weaponId) {
    _shots = 0;
    auto* handle = _player->FindAbility<CharacterHandleWeapon>();
    auto* inventories = _player->FindAbility<CharacterInventory>();
    if (!target || !handle || !inventories) {
        engine::Log::Warning(std::string(TAG) + "cannot fire " + weaponId + ": no target or no weapon handling");
        _shots = -1;
        co_return;
    }
    // The first weapon goes through the inventory's equip request, the second through the ability.
    Inventory* main = inventories->MainInventory();
    auto slots = main ? main->InventoryContains(weaponId) : std::vector<int>{};
    if (!handle->CurrentWeapon() && !slots.empty())
        InventoryEvent::Trigger(InventoryEventType::EquipRequest, nullptr, main->InventoryName,
                                main->Content[static_cast<size_t>(slots.front())], 1, slots.front(),
                                inventories->PlayerID);
    else inventories->SwitchToWeapon(weaponId);
    // No frame is awaited between the equip call and this check, so a weapon that arrived later
    // would count as not equipped.
    Weapon* weapon = handle->CurrentWeapon();
    if (!weapon || weapon->WeaponID != weaponId) {
        engine::Log::Warning(std::string(TAG) + "could not equip " + weaponId);
        _shots = -1;
        co_return;
    }
    engine::Log::Info(std::string(TAG) + "equipped " + weaponId + " (" + weapon->TypeName() + ")");
    // Counts entries into the WeaponUse state, so _shots is the number of uses, not of projectiles
    // or hits.
    int listener = weapon->AddOnStateChange([this](Weapon&, WeaponState state) {
        if (state == WeaponState::WeaponUse) ++_shots;
    });

    float before = HealthOf(target);
    AimAt(*target);
    // Half a second for the turn towards the target; the aim is then taken afresh in case either
    // side has moved.
    co_await engine::WaitForSeconds{0.5f};
    AimAt(*target);
    handle->ShootStart();
    for (float t = 0.0f; t < FireSeconds; t += engine::Time::DeltaTime()) {
        AimAt(*target);
        co_await engine::NextFrame{};
    }
    handle->ShootStop();
    co_await engine::WaitForSeconds{1.0f}; // projectiles still in flight
    // The pointer is compared before it is used: if the weapon was swapped meanwhile, the old one
    // may be gone. Removing the listener keeps a later use of this weapon from adding to the next
    // count.
    if (handle->CurrentWeapon() == weapon) weapon->RemoveOnStateChange(listener);
    engine::Log::Info(std::string(TAG) + weaponId + " fired " + std::to_string(_shots) + " shots at " + target->Name() +
                      ": health " + Number(before) + " -> " + Number(HealthOf(target)));
    // Comes last, since it overwrites the count just logged and lets Play go on.
    _shots = -1;
}

DM_REGISTER(SandboxScript) {
    engine::RegisterComponent<SandboxScript>("SandboxScript")
        .Field("HitscanTarget", &SandboxScript::HitscanTarget)
        .Field("ProjectileTarget", &SandboxScript::ProjectileTarget)
        .Field("PickUp", &SandboxScript::PickUp)
        .Field("HitscanWeaponID", &SandboxScript::HitscanWeaponID)
        .Field("ProjectileWeaponID", &SandboxScript::ProjectileWeaponID)
        .Field("AmmoItemID", &SandboxScript::AmmoItemID)
        .Field("AmmoQuantity", &SandboxScript::AmmoQuantity)
        .Field("LootTable", &SandboxScript::LootTable)
        .Field("LootDraws", &SandboxScript::LootDraws)
        .Field("FireSeconds", &SandboxScript::FireSeconds);
}

} // namespace demo
