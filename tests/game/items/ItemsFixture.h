/*
 * Shared ground for the item tests: a main inventory of 24 slots and a weapon inventory of one,
 * both for the same player ID, with helpers to look up items and to place a player character. The
 * world owns the objects, and the raw pointers are good only until it is reset.
 */
#pragma once
#include "engine/log/Log.h"
#include "engine/physics/SphereCollider.h"
#include "framework/characters/Character.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/InventoryItem.h"
#include "game/core/GameBase.h"
#include "game/core/GameOptions.h"
#include "support/ContentWorldTest.h"

#include <memory>
#include <string>

namespace itemstest {

// The player's two inventories and a walking player, on the game's own items.
class ItemsFixture : public dmtest::ContentWorldTest {
protected:
    ItemsFixture() {
        main = AddInventory("VantrelMainInventory", 24);
        weapons = AddInventory("VantrelWeaponInventory", 1);
    }
    ~ItemsFixture() override { world.reset(); }

    framework::Inventory* AddInventory(const std::string& name, int slots) {
        auto* inventory = Make(name)->AddComponent<framework::Inventory>();
        // Inventory events name their receiver by this name and player ID, so tests that send
        // events must use the same two strings.
        inventory->InventoryName = name;
        inventory->PlayerID = "Player1";
        inventory->SlotCount = slots;
        return inventory;
    }
    static std::shared_ptr<framework::InventoryItem> Item(const std::string& id) {
        auto item = framework::InventoryItem::FromID(id);
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // An unknown ID is reported by name and the caller gets a null item.
        EXPECT_TRUE(item) << id;
        return item;
    }
    // Sums both inventories, so a test need not know which of them took the item.
    int Held(const std::string& id) const { return main->GetQuantity(id) + weapons->GetQuantity(id); }

    // A character tagged "Player" with a small body, far from everything until moved.
    framework::Character* AddPlayer(glm::vec3 at = {20, 1, 20}) {
        auto* o = Make("Hero");
        o->SetTag("Player");
        o->GetTransform().SetPosition(at);
        o->AddComponent<engine::SphereCollider>()->Radius = 0.3f;
        auto* character = o->AddComponent<framework::Character>();
        character->CharacterType = framework::CharacterTypes::Player;
        return character;
    }
    static void MoveTo(framework::Character* c, glm::vec3 at) { c->Owner().GetTransform().SetPosition(at); }

    framework::Inventory* main = nullptr;
    framework::Inventory* weapons = nullptr;
};

} // namespace itemstest
