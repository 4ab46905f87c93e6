/*
 * Runs the shop panel: OnCreate gathers the visible cards, finds the one for the equipped weapon
 * and wires the buttons, and from then on taps may change the stored options and the panel is
 * redrawn from them. UpdateShop, OnUnlock and OnUpgrade go through CurrentOffer, which works out
 * level, lock state and price afresh, so what is shown and what is charged follow the same rules.
 * Buy stores a purchase in one commit before it is tracked and redrawn. The shared state is
 * _shopCurrentWeapon, the viewed card, which stays null until a card is matched or tapped.
 */
#include "game/ui/UIShop.h"

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/core/GameBase.h"
#include "game/core/GameEvents.h"
#include "game/core/GameOptions.h"
#include "game/core/JsonRecords.h"
#include "game/ui/UIShopWeapon.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

// The card list and the viewed card are not registered as fields, because OnCreate builds them
// from the children of ShopContent.
DM_REGISTER(UIShop) {
    engine::RegisterComponent<UIShop>("UIShop")
        .Field("WeaponImage", &UIShop::WeaponImage)
        .Field("WeaponTitle", &UIShop::WeaponTitle)
        .Field("WeaponPrice", &UIShop::WeaponPrice)
        .Field("WeaponInfo", &UIShop::WeaponInfo)
        .Field("WeaponPriceGood", &UIShop::WeaponPriceGood)
        .Field("WeaponPriceBad", &UIShop::WeaponPriceBad)
        .Field("UnlockButton", &UIShop::UnlockButton)
        .Field("UnlockOff", &UIShop::UnlockOff)
        .Field("UpgradeButton", &UIShop::UpgradeButton)
        .Field("UpgradeOff", &UIShop::UpgradeOff)
        .Field("ShopScroll", &UIShop::ShopScroll)
        .Field("ShopContent", &UIShop::ShopContent)
        .Method("OnUnlock", &UIShop::OnUnlock)
        .Method("OnUpgrade", &UIShop::OnUpgrade)
        .Method("UpdateShop", &UIShop::UpdateShop);
}

namespace {

void Show(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}
// Switches the whole object that carries the component, not just the component, so a hidden button
// takes its children with it. A null reference is skipped.
void Show(engine::Component* c, bool on) {
    if (c) c->Owner().SetActive(on);
}

// The shortest text that reads back as the same float: 1.5, 2, 0.25.
std::string Shortest(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::to_string(value);
}

// Walks from the card up to root and wants each object on the way, root included, to be switched
// on itself. Parents above root are not looked at, so a panel that is still hidden does not rule
// out its cards. A component outside root gives false.
bool ShownUnder(const engine::Component& c, const engine::GameObject& root) {
    if (!c.Enabled()) return false;
    for (const engine::Transform* t = &c.GetTransform(); t; t = t->Parent()) {
        if (!t->Owner().ActiveSelf()) return false;
        if (&t->Owner() == &root) return true;
    }
    return false;
}

// The leading space lets the result be appended straight to a value: 12 followed by a change of 3
// reads "12 +3". Both signs are green, since a lower reload time is a gain too.
std::string Change(bool up, const std::string& amount) {
    return std::string(" <color=green>") + (up ? "+" : "-") + amount + "</color>";
}

} // namespace

void UIShop::OnCreate() {
    // The scroll view stays disabled until the cards are collected, the start position is set and
    // the panel is drawn; the last line enables it again.
    if (ShopScroll) ShopScroll->SetEnabled(false);
    _shopWeapons.clear();
    if (ShopContent) {
        // Taken with the inactive ones: this runs while the panel is being shown, before its
        // children count as active. Cards switched off in the scene stay out.
        std::vector<UIShopWeapon*> all;
        ShopContent->GetComponentsInChildren(all, true);
        for (UIShopWeapon* card : all)
            if (ShownUnder(*card, *ShopContent)) _shopWeapons.push_back(card);
    }
    // Stays 0 when no card matches the equipped weapon, so the row then starts at its beginning.
    size_t current = 0;
    for (size_t i = 0; i < _shopWeapons.size(); ++i) {
        UIShopWeapon* card = _shopWeapons[i];
        card->OnSelect.Add([this](UIShopWeapon* w) { OnShopSelectWeapon(w); });
        if (card->Id == GameOptions::Weapon()) {
            _shopCurrentWeapon = card;
            card->SetSelected(true);
            current = i;
        }
    }
    // The position is the card's share of the row, stretched by a tenth: the third of four cards
    // gives 2 * 1.1 / 4 = 0.55. The check for an empty list also keeps the division away from
    // zero.
    if (ShopScroll && !_shopWeapons.empty())
        ShopScroll->SetHorizontalNormalizedPosition(
            static_cast<float>(static_cast<double>(current) * 1.1 / static_cast<double>(_shopWeapons.size())));
    UpdateShop();
    if (UnlockButton) UnlockButton->OnClick.Add([this] { OnUnlock(); });
    if (UpgradeButton) UpgradeButton->OnClick.Add([this] { OnUpgrade(); });
    if (ShopScroll) ShopScroll->SetEnabled(true);
}

void UIShop::UpdateWeaponData() {
    _shopCurrentWeaponData = _shopCurrentWeapon ? GameOptions::WeaponData(_shopCurrentWeapon->Id) : nullptr;
}

// UpdateShop runs after each tap, so a bad card would fill the log. The key joins id and reason:
// the same fault is logged once, while a second reason for the same card still gets its own line.
void UIShop::ReportBadCard(const std::string& id, const std::string& why) {
    const std::string key = id + "|" + why;
    if (std::find(_reported.begin(), _reported.end(), key) != _reported.end()) return;
    _reported.push_back(key);
    engine::Log::Error("[shop] weapon card '" + id + "': " + why);
}

bool UIShop::CurrentOffer(Offer& offer) {
    if (!_shopCurrentWeapon) return false;
    offer.Id = _shopCurrentWeapon->Id;
    // The record is looked up again for each offer, so it belongs to the card viewed now and not
    // to the one viewed before.
    UpdateWeaponData();
    if (!_shopCurrentWeaponData) {
        ReportBadCard(offer.Id, "not in the weapons table; it cannot be bought or upgraded");
        return false;
    }
    offer.Level = GameOptions::WeaponLevel(offer.Id);
    offer.Unlocked = GameOptions::WeaponUnlocked(offer.Id);
    // A locked weapon costs the table's unlock price. An owned one costs level * level * 100 +
    // 250, so 250 at level 0, 650 at level 2 and 1850 at level 4.
    offer.Price = offer.Unlocked ? GetPriceUpgrade(offer.Level) : _shopCurrentWeaponData->unlock;
    if (offer.Price < 0) {
        // A negative price would pay the player for buying.
        ReportBadCard(offer.Id, "unlock price " + std::to_string(offer.Price) + " is below zero; it cannot be bought");
        return false;
    }
    return true;
}

void UIShop::UpdateShop() {
    if (!_shopCurrentWeapon) return;
    const std::string id = _shopCurrentWeapon->Id;
    // Cards are matched by id, and SetSelected redraws a card even when its flag stays the same.
    // That is how the lock and equipped marks of the whole row catch up after a purchase or a tap.
    for (UIShopWeapon* card : _shopWeapons) card->SetSelected(card->Id == id);
    if (WeaponImage && _shopCurrentWeapon->Icon) {
        WeaponImage->Atlas = _shopCurrentWeapon->Icon->Atlas;
        WeaponImage->Sprite = _shopCurrentWeapon->Icon->Sprite;
        WeaponImage->Tint = _shopCurrentWeapon->Icon->Tint;
    }
    if (WeaponTitle) WeaponTitle->SetText(_shopCurrentWeapon->Name);

    Offer offer;
    const bool sellable = CurrentOffer(offer);
    // _shopCurrentWeaponData may be read only after CurrentOffer has returned true, which
    // guarantees that it is not null.
    const WeaponLevelDataJson* cur = sellable ? _shopCurrentWeaponData->GetLevelData(offer.Level) : nullptr;
    if (sellable && !cur) ReportBadCard(id, "has no level records in the weapons table");
    if (!cur) {
        // Nothing to show or sell: no purchase buttons, no price.
        if (WeaponInfo) WeaponInfo->SetText("");
        Show(UnlockButton, false);
        Show(UnlockOff, false);
        Show(UpgradeButton, false);
        Show(UpgradeOff, true);
        Show(WeaponPrice, false);
        return;
    }
    // Levels count from 0, so with 5 records the last valid level is 4 and a stored 5 is reported
    // here.
    if (offer.Level >= static_cast<int>(_shopCurrentWeaponData->levels.size()))
        ReportBadCard(id, "stored level " + std::to_string(offer.Level) + " is past the last of its " +
                              std::to_string(_shopCurrentWeaponData->levels.size()) +
                              " level records; showing the last one");
    // Having exactly the price is enough, the same test as in Buy, so the button and the purchase
    // agree.
    const bool shortOfMoney = GameOptions::Money() < offer.Price;
    std::string info = "<size=150%>LVL\t" + GetLevel(offer.Level) + "</size>\nDAMAGE\t" + std::to_string(cur->damage);
    if (offer.Unlocked) {
        const WeaponLevelDataJson* next = _shopCurrentWeaponData->GetLevelData(offer.Level + 1);
        info += GetUpgrade(cur->damage, next->damage) + "\nRELOAD\t" + Shortest(cur->reload) +
                GetUpgrade(cur->reload, next->reload) + "s\nAMMO\t" + std::to_string(cur->ammo) +
                GetUpgrade(cur->ammo, next->ammo);
        Show(UnlockButton, false);
        Show(UnlockOff, false);
        // At MAX_LEVEL the upgrade button goes away however much money there is; the price is
        // hidden by the same limit below.
        Show(UpgradeButton, !shortOfMoney && offer.Level < MAX_LEVEL);
        Show(UpgradeOff, shortOfMoney);
    } else {
        info += "\nRELOAD\t" + Shortest(cur->reload) + "s\nAMMO\t" + std::to_string(cur->ammo);
        Show(UnlockButton, !shortOfMoney);
        Show(UnlockOff, shortOfMoney);
        Show(UpgradeButton, false);
        Show(UpgradeOff, false);
    }
    if (WeaponInfo) WeaponInfo->SetText(info);
    if (WeaponPrice) {
        WeaponPrice->SetText(std::to_string(offer.Price) + "$");
        WeaponPrice->Tint = shortOfMoney ? WeaponPriceBad : WeaponPriceGood;
    }
    Show(WeaponPrice, offer.Level < MAX_LEVEL);
}

// Takes the price from the offer but reads the money anew. Returns true only once the change is
// stored, so callers may track and celebrate the purchase after that.
bool UIShop::Buy(const Offer& offer, bool unlock) {
    const int money = GameOptions::Money();
    if (money < offer.Price) return false;
    // Money and what it buys are stored together: a crash or a failed write never leaves one
    // without the other.
    GameOptions::Change change;
    // The weapon id goes into the same change, so buying or upgrading a weapon also equips it.
    change.Money(money - offer.Price).Weapon(offer.Id);
    if (unlock) change.WeaponUnlocked(offer.Id, true);
    else change.WeaponLevel(offer.Id, offer.Level + 1);
    if (!change.Commit()) {
        engine::Log::Error("[shop] " + std::string(unlock ? "unlocking " : "upgrading ") + offer.Id +
                           " could not be stored; no money was taken");
        UpdateShop();
        return false;
    }
    return true;
}

// The offer is computed at the click instead of being kept from the last redraw. Buy runs only on
// an offer that CurrentOffer accepted.
void UIShop::OnUnlock() {
    Offer offer;
    if (!CurrentOffer(offer) || !Buy(offer, true)) return;
    GameEvents::TrackDesignEvent("Unlock", offer.Id);
    GameEvents::TrackCoinsSink(offer.Price, "unlock", offer.Id);
    UpdateShop();
    GameBase::LightImpact();
}

void UIShop::OnUpgrade() {
    Offer offer;
    if (!CurrentOffer(offer) || !Buy(offer, false)) return;
    // The offer still holds the level from before the purchase, so upgrading a weapon "X" from
    // level 2 is tracked as "X2" with the price of 650 that was paid.
    const std::string name = offer.Id + std::to_string(offer.Level);
    GameEvents::TrackDesignEvent("Upgrade", name);
    GameEvents::TrackCoinsSink(offer.Price, "upgrade", name);
    UpdateShop();
    GameBase::LightImpact();
}

void UIShop::OnShopSelectWeapon(UIShopWeapon* weapon) {
    // When the equipped weapon has no card nothing is viewed yet; a tap then starts viewing,
    // or the shop could never be used.
    if (weapon) {
        _shopCurrentWeapon = weapon;
        // A locked weapon is only viewed, and the equipped one stays as it was. The choice is
        // stored before UpdateShop, because the cards read it back while they redraw.
        if (GameOptions::WeaponUnlocked(weapon->Id)) GameOptions::SetWeapon(weapon->Id);
    }
    UpdateShop();
    GameBase::LightImpact();
}

// Stored levels start at 0 but are shown from 1: level 0 reads "1", level 4 reads "5" and from
// level 5 on it is "MAX".
std::string UIShop::GetLevel(int level) { return level > MAX_LEVEL - 1 ? "MAX" : std::to_string(level + 1); }

std::string UIShop::GetUpgrade(int current, int next) {
    if (current == next) return "";
    // The subtraction is done in long long, so two ints far apart cannot overflow it. 10 to 13
    // gives +3, 13 to 10 gives -3.
    return Change(current < next, std::to_string(std::llabs(static_cast<long long>(next) - current)));
}

std::string UIShop::GetUpgrade(float current, float next) {
    if (current == next) return "";
    // Rounded to hundredths in single precision, halves to even: 1.5 to 1.25 shows -0.25.
    const float hundredths = std::fabs(next - current) * 100.0f;
    // A tie goes to the even hundredth: 1 to 1.125 makes 12.5, which rounds to 12 and shows +0.12.
    // Staying in float lets Shortest print 0.12 without a tail of digits.
    const float d = std::nearbyint(hundredths) / 100.0f;
    return Change(current < next, Shortest(d));
}
