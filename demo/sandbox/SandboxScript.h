#pragma once
#include "engine/core/Routine.h"
#include "engine/events/EventBus.h"
#include "engine/scene/Component.h"
#include "framework/events/LevelEvent.h"
#include "framework/inventory/LootTable.h"

#include <string>

namespace framework {
class Character;
} // namespace framework

namespace demo {

// Plays the sandbox scene by itself, for headless runs: waits for the spawned
// player, fires the hitscan and then the projectile weapon at two targets, walks
// the player over the pick-up, draws from the loot table and saves the
// inventories through the "Save" game event. When a save is there already (a
// second run) it first loads the inventories and logs what came back.
class SandboxScript : public engine::Component, public engine::EventListener<framework::LevelEvent> {
public:
    engine::GameObject* HitscanTarget = nullptr;
    engine::GameObject* ProjectileTarget = nullptr;
    engine::GameObject* PickUp = nullptr;
    std::string HitscanWeaponID = "WeaponAssaultRifle";
    std::string ProjectileWeaponID = "WeaponFlameThrower";
    std::string AmmoItemID = "ItemAmmo";
    int AmmoQuantity = 60;
    framework::InventoryLootTable LootTable;
    int LootDraws = 3;
    float FireSeconds = 1.0f;

    bool Finished() const { return _finished; }
    bool LoadedSave() const { return _loadedSave; }

    void OnEvent(const framework::LevelEvent& event) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    engine::Routine Play();
    engine::Routine FireAt(engine::GameObject* target, const std::string& weaponId);
    void AimAt(const engine::GameObject& target);
    void GiveStartingItems();
    void LoadSave();

    framework::Character* _player = nullptr;
    bool _finished = false;
    bool _loadedSave = false;
    int _shots = 0;
    engine::Subscription _levelEvents;
};

} // namespace demo
