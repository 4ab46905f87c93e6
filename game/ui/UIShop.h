#pragma once
#include "engine/core/Color.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class Image;
class ScrollView;
class Text;
} // namespace engine
class UIShopWeapon;
class WeaponDataJson;

// The weapon shop panel: a row of cards and the viewed weapon's details, where money unlocks,
// upgrades (up to level 5) and a tap equips.
class UIShop : public engine::Component {
public:
    static constexpr int MAX_LEVEL = 5;

    engine::Image* WeaponImage = nullptr;
    engine::Text* WeaponTitle = nullptr;
    engine::Text* WeaponPrice = nullptr;
    engine::Text* WeaponInfo = nullptr;
    engine::Color WeaponPriceGood{1, 1, 1, 1};
    engine::Color WeaponPriceBad{0.9f, 0.25f, 0.2f, 1};
    engine::Button* UnlockButton = nullptr;
    engine::GameObject* UnlockOff = nullptr;
    engine::Button* UpgradeButton = nullptr;
    engine::GameObject* UpgradeOff = nullptr;
    engine::ScrollView* ShopScroll = nullptr;
    engine::GameObject* ShopContent = nullptr;
    std::vector<UIShopWeapon*> _shopWeapons;
    UIShopWeapon* _shopCurrentWeapon = nullptr;

    void OnCreate() override;
    void UpdateShop();
    void UpdateWeaponData();
    void OnUnlock();
    void OnUpgrade();
    void OnShopSelectWeapon(UIShopWeapon* weapon);

    static std::string GetLevel(int level);
    static std::string GetUpgrade(int current, int next);
    static std::string GetUpgrade(float current, float next);
    static int GetPriceUpgrade(int level) { return level * level * 100 + 250; }

private:
    struct Offer {
        std::string Id;
        int Level = 0;
        int Price = 0;
        bool Unlocked = false;
    };
    // What the viewed weapon costs now; false (with one log line) when it cannot be sold.
    bool CurrentOffer(Offer& offer);
    bool Buy(const Offer& offer, bool unlock);
    void ReportBadCard(const std::string& id, const std::string& why);

    WeaponDataJson* _shopCurrentWeaponData = nullptr;
    std::vector<std::string> _reported;
};
