#pragma once
#include "engine/core/Callbacks.h"
#include "engine/core/Color.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine {
class Button;
class Image;
class UIEffect;
} // namespace engine

// One weapon card of the shop's row: a tap asks the shop to view it, and it draws itself as
// locked, equipped or viewed.
class UIShopWeapon : public engine::Component {
public:
    // The placeholder card for weapons to come: never tappable, never unlocked.
    static inline const std::string MORE = "WeaponMore";

    engine::Callbacks<UIShopWeapon*> OnSelect;
    std::string Id;
    std::string Name;
    engine::Image* Bg = nullptr;
    engine::Button* Selector = nullptr;
    std::string Image; // sprite of the card's picture, copied into Icon when set
    engine::Image* Check = nullptr;
    engine::Image* Lock = nullptr;
    engine::Image* Icon = nullptr;
    engine::UIEffect* IconEffect = nullptr;
    engine::Color NormalColor{0.25f, 0.27f, 0.33f, 1};
    engine::Color CurrentColor{0.25f, 0.55f, 0.3f, 1};
    engine::Color SelectedColor{0.95f, 0.55f, 0.12f, 1};

    bool Selected() const { return _selected; }
    void SetSelected(bool selected);
    bool Unlock() const { return _unlock; }

    void OnCreate() override;
    void OnStart() override { UpdateUI(); }
    void OnSelectHandler();
    void UpdateUI();

private:
    bool _selected = false;
    bool _unlock = false;
};
