#pragma once
#include "engine/scene/Component.h"

namespace framework {
class CharacterHandleWeapon;
class CharacterInventory;
} // namespace framework

// On the character: an empty magazine waiting for a reload starts one when the inventory has
// rounds, else shows the NoAmmo sign. The handgun never shows it.
class CharacterWeaponAutoReloadOrNext : public engine::Component {
public:
    static inline const char* HANDGUN = "WeaponHandgun";

    engine::GameObject* NoAmmo = nullptr;

    void OnStart() override;
    void OnLateUpdate() override;

private:
    void ShowNoAmmo(bool show);

    framework::CharacterHandleWeapon* _handleWeapon = nullptr;
    framework::CharacterInventory* _characterInventory = nullptr;
};
