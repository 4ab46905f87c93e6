/*
 * Draws one shop card from the stored options and passes taps on to whoever subscribed to
 * OnSelect. Being selected means being viewed, which is separate from being equipped: the first is
 * set from outside through SetSelected, the second is read from GameOptions at each redraw. A
 * change in the options shows only after the next UpdateUI.
 */
#include "game/ui/UIShopWeapon.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIGradient.h"
#include "game/core/GameOptions.h"

DM_REGISTER(UIShopWeapon) {
    engine::RegisterComponent<UIShopWeapon>("UIShopWeapon")
        .Field("Id", &UIShopWeapon::Id)
        .Field("Name", &UIShopWeapon::Name)
        .Field("Bg", &UIShopWeapon::Bg)
        .Field("Selector", &UIShopWeapon::Selector)
        .Field("Image", &UIShopWeapon::Image)
        .Field("Check", &UIShopWeapon::Check)
        .Field("Lock", &UIShopWeapon::Lock)
        .Field("Icon", &UIShopWeapon::Icon)
        .Field("IconEffect", &UIShopWeapon::IconEffect)
        .Field("NormalColor", &UIShopWeapon::NormalColor)
        .Field("CurrentColor", &UIShopWeapon::CurrentColor)
        .Field("SelectedColor", &UIShopWeapon::SelectedColor)
        .Property("Selected", &UIShopWeapon::Selected, &UIShopWeapon::SetSelected)
        .Method("OnSelectHandler", &UIShopWeapon::OnSelectHandler);
}

namespace {

void Show(engine::Component* c, bool on) {
    if (c) c->Owner().SetActive(on);
}

} // namespace

void UIShopWeapon::OnCreate() {
    // An empty name leaves Icon with the sprite it already has.
    if (!Image.empty() && Icon) Icon->Sprite = Image;
    if (Selector) Selector->OnClick.Add([this] { OnSelectHandler(); });
}

// Redraws even when the flag does not change; the shop relies on this to refresh the whole row.
void UIShopWeapon::SetSelected(bool selected) {
    _selected = selected;
    UpdateUI();
}

void UIShopWeapon::OnSelectHandler() {
    if (OnSelect.Count() > 0) OnSelect.Invoke(this);
}

void UIShopWeapon::UpdateUI() {
    engine::Color background = NormalColor;
    bool greyed = true, check = false, lock = false;
    // The placeholder ignores the selected flag: normal background, greyed icon, neither check nor
    // lock.
    if (Id == MORE) {
        _unlock = false;
        if (Selector) Selector->SetEnabled(false);
    } else {
        _unlock = GameOptions::WeaponUnlocked(Id);
        if (_unlock) {
            const bool equipped = GameOptions::Weapon() == Id;
            // Equipped wins over viewed, so a card that is both gets CurrentColor.
            background = equipped ? CurrentColor : (_selected ? SelectedColor : NormalColor);
            greyed = false;
            check = equipped;
        } else {
            background = _selected ? SelectedColor : NormalColor;
            lock = true;
        }
    }
    if (Bg) Bg->Tint = background;
    if (IconEffect) IconEffect->SetEnabled(greyed);
    Show(Check, check);
    Show(Lock, lock);
}
