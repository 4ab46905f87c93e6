#pragma once
#include "framework/characters/CharacterAbility.h"

#include <memory>
#include <string>

namespace framework {
class InventoryItem;
}

// Gives the character the weapon bought in the shop at level start: its item goes into the
// inventory, and a moment later it is equipped (from level 1 on; the first level has none).
class CharacterStartWeapon : public framework::CharacterAbility {
public:
    static constexpr float EQUIP_DELAY = 0.8f;

    std::string PlayerID = "Player1";
    std::string InventoryName = "MainInventory";

    const std::shared_ptr<framework::InventoryItem>& StartWeapon() const { return _startWeapon; }

    void Initialization() override;
    void AutoEquip();

private:
    std::shared_ptr<framework::InventoryItem> _startWeapon;
};
