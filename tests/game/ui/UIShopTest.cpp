/*
 * Opens the shop panel on chosen stored values, taps weapon cards and buttons, and checks the
 * detail area, the preferences, the log and the tap count. A tap on a card selects it for the
 * detail area and equips it if it is unlocked; the unlock and upgrade buttons then act on that
 * selected card. Money, levels and unlocks must therefore be stored before the panel is shown.
 * Some tests call the purchase methods directly to reach them while their buttons are hidden. The
 * last part checks the pure text and price functions without a scene.
 */
#include "MenuFixture.h"

#include "engine/ui/ScrollView.h"
#include "engine/ui/UIGradient.h"
#include "framework/inventory/InventoryItem.h"
#include "framework/weapons/Weapon.h"
#include "game/core/JsonRecords.h"
#include "game/ui/UIShop.h"
#include "game/ui/UIShopWeapon.h"
#include "support/RefusingStore.h"

namespace menutest {
namespace {

using engine::Log;

constexpr const char* RIFLE = "WeaponAssaultRifle";
constexpr const char* HANDGUN = "WeaponHandgun";
// Path of the card row, ending in a slash so that a weapon id can be appended to name its card.
const std::string CARDS = "Row/ShopContent/";

class ShopTest : public MenuFixture {
public:
    // Visibility of the detail area's controls, compared as a whole so that a control shown by
    // mistake fails as surely as one that is absent.
    struct Buttons {
        bool unlock, unlockOff, upgrade, upgradeOff, price;
        bool operator==(const Buttons&) const = default;
    };

protected:
    // The stored values of a player, then the shop panel shown for the first time.
    UIShop* Open(int money, int rifleLevel = 0, bool handgunUnlocked = false, int handgunLevel = 0) {
        // Written before Start and Load, since the first showing of the panel draws from them.
        // Levels are stored from zero, so 0 appears as level 1.
        Prefs().SetInt("Money", money);
        Prefs().SetInt(std::string("WeaponLevel_") + RIFLE, rifleLevel);
        Prefs().SetInt(std::string("Weapon_") + HANDGUN, handgunUnlocked ? 1 : 0);
        Prefs().SetInt(std::string("WeaponLevel_") + HANDGUN, handgunLevel);
        Start();
        Load("UI/ShopView");
        Step();
        return W().FindByPath("ShopView")->GetComponent<UIShop>();
    }
    UIShopWeapon* Card(const std::string& id) { return Get<UIShopWeapon>(CARDS + id); }
    bool Tap(const std::string& id) { return Press(CARDS + id); }

    Buttons Shows() {
        return {Shown("Detail/UnlockButton"), Shown("Detail/UnlockOff"), Shown("Detail/UpgradeButton"),
                Shown("Detail/UpgradeOff"), Shown("Detail/WeaponPrice")};
    }
};

// The test library finds this by argument-dependent lookup, so it has to stay in the namespace
// that encloses the type; failures then print names instead of raw bytes.
void PrintTo(const ShopTest::Buttons& b, std::ostream* os) {
    *os << "unlock " << b.unlock << " unlockOff " << b.unlockOff << " upgrade " << b.upgrade << " upgradeOff "
        << b.upgradeOff << " price " << b.price;
}

// One row of stored values with the detail area expected for it. The level is the shown text, one
// above the stored number.
struct OfferCase {
    const char* name;
    const char* viewed;
    int money, rifleLevel;
    bool handgunUnlocked;
    const char* price; // shown text, "" when hidden
    bool priceBad;
    const char* level;
    bool unlock, unlockOff, upgrade, upgradeOff;
};

// The rows sit on both sides of each price: 250 buys the first upgrade and 249 does not, 500
// unlocks the handgun and 499 does not. At the maximum level the price text is hidden, yet the
// money is still compared with 2750, so 2749 shows the disabled upgrade control and 2750 shows
// neither.
const OfferCase OFFERS[] = {
    {"UpgradeAffordable", RIFLE, 250, 0, false, "250$", false, "1", false, false, true, false},
    {"UpgradeOneShort", RIFLE, 249, 0, false, "250$", true, "1", false, false, false, true},
    {"LevelFourForExactly1850", RIFLE, 1850, 4, false, "1850$", false, "5", false, false, true, false},
    {"MaxAndShortOf2750", RIFLE, 2749, 5, false, "", true, "MAX", false, false, false, true},
    {"MaxWithMoney", RIFLE, 2750, 5, false, "", false, "MAX", false, false, false, false},
    {"LockedAffordable", HANDGUN, 500, 0, false, "500$", false, "1", true, false, false, false},
    {"LockedShort", HANDGUN, 499, 0, false, "500$", true, "1", false, true, false, false},
    {"UnlockedHandgun", HANDGUN, 400, 0, true, "250$", false, "1", false, false, true, false},
};

void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

class ShopOffers : public ShopTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(ShopOffers, PriceLevelAndButtons) {
    const auto& c = GetParam();
    auto* shop = Open(c.money, c.rifleLevel, c.handgunUnlocked);
    // The rifle is already selected when the panel opens, so it needs no tap.
    if (std::string(c.viewed) != RIFLE) {
        ASSERT_TRUE(Tap(c.viewed));
    }
    ASSERT_EQ(shop->_shopCurrentWeapon, Card(c.viewed));
    // The last value is true when the expected price text is not empty, because its first
    // character is then not the terminator.
    EXPECT_EQ(Shows(), (Buttons{c.unlock, c.unlockOff, c.upgrade, c.upgradeOff, *c.price != 0}));
    if (*c.price) {
        EXPECT_EQ(TextAt("Detail/WeaponPrice"), c.price);
    }
    // Checked for hidden prices as well: the row at 2749 expects the bad colour with no text on
    // show.
    const auto tint = Get<engine::Text>("Detail/WeaponPrice")->Tint;
    EXPECT_EQ(tint, c.priceBad ? shop->WeaponPriceBad : shop->WeaponPriceGood);
    EXPECT_NE(TextAt("Detail/WeaponInfo").find(std::string("LVL\t") + c.level + "</size>"), std::string::npos)
        << TextAt("Detail/WeaponInfo");
}

// Names each case after its row, so the names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, ShopOffers, ::testing::ValuesIn(OFFERS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTest, StatisticsShowTheNextLevelsChange) {
    // With no money the change to the next level is still listed: affording an upgrade does not
    // matter for the statistics.
    Open(0);
    EXPECT_EQ(TextAt("Detail/WeaponTitle"), "ASSAULT RIFLE");
    EXPECT_EQ(TextAt("Detail/WeaponInfo"), "<size=150%>LVL\t1</size>\nDAMAGE\t10 <color=green>+2</color>\n"
                                           "RELOAD\t2 <color=green>-0.1</color>s\nAMMO\t30 <color=green>+2</color>");
    // A locked weapon shows its stored level's statistics and no change.
    ASSERT_TRUE(Tap(HANDGUN));
    EXPECT_EQ(TextAt("Detail/WeaponTitle"), "HANDGUN");
    EXPECT_EQ(TextAt("Detail/WeaponInfo"), "<size=150%>LVL\t1</size>\nDAMAGE\t15\nRELOAD\t1.2s\nAMMO\t12");
    EXPECT_EQ(Get<engine::Image>("Detail/WeaponImage")->Sprite, Get<engine::Image>(CARDS + HANDGUN + "/Icon")->Sprite);
}

TEST_F(ShopTest, StoredLevelPastTheTableShowsTheLastRecordWithOneLine) {
    // Stored level 9 lies past the six records, whose last index is 5, so the statistics of that
    // last record are shown and no change is offered.
    Open(100000, 9);
    EXPECT_EQ(TextAt("Detail/WeaponInfo"), "<size=150%>LVL\tMAX</size>\nDAMAGE\t24\nRELOAD\t1.5s\nAMMO\t40");
    EXPECT_EQ(Log::Count("past the last of its 6 level records"), 1u);
    ASSERT_TRUE(Tap(RIFLE));
    EXPECT_EQ(Log::Count("past the last of its 6 level records"), 1u) << "one line, not one per redraw";
    EXPECT_FALSE(Shown("Detail/UpgradeButton"));
}

TEST_F(ShopTest, UpgradeTakesTheMoneyRaisesTheLevelAndEquips) {
    // Stored before opening, so the panel starts on the handgun and the later switch to the rifle
    // is visible in the preference.
    Prefs().SetString("Weapon", HANDGUN);
    auto* shop = Open(2000, 4, true, 0);
    ASSERT_EQ(shop->_shopCurrentWeapon, Card(HANDGUN));
    ASSERT_TRUE(Tap(RIFLE));
    ASSERT_TRUE(Press("Detail/UpgradeButton"));
    // Level index 4 costs 1850, and 2000 - 1850 leaves 150.
    EXPECT_EQ(GameOptions::Money(), 150);
    EXPECT_EQ(Prefs().GetInt("Money"), 150);
    EXPECT_EQ(Prefs().GetInt(std::string("WeaponLevel_") + RIFLE), 5);
    EXPECT_EQ(Prefs().GetString("Weapon"), RIFLE);
    // The event carries the level index before the purchase, 4, while the stored level is already
    // 5.
    EXPECT_TRUE(Log::Contains("[ga] design: Upgrade_WeaponAssaultRifle4"));
    EXPECT_TRUE(Log::Contains("upgrade") && Log::Contains("WeaponAssaultRifle4"));
    EXPECT_NE(TextAt("Detail/WeaponInfo").find("LVL\tMAX"), std::string::npos);
    EXPECT_EQ(Shows(), (Buttons{false, false, false, true, false})) << "150 is short of the 2750 a sixth level costs";
}

TEST_F(ShopTest, UnlockTakesThePriceAndMovesTheTick) {
    // 600 covers the handgun's 500 but leaves 100, too little for its first upgrade at 250.
    Open(600);
    EXPECT_TRUE(Shown(CARDS + RIFLE + "/Check"));
    EXPECT_TRUE(Shown(CARDS + HANDGUN + "/Lock"));
    EXPECT_TRUE(Get<engine::UIEffect>(CARDS + HANDGUN + "/Icon")->Enabled());
    ASSERT_TRUE(Tap(HANDGUN));
    // Viewing a locked weapon leaves the equipped one as it is.
    EXPECT_EQ(GameOptions::Weapon(), RIFLE);
    EXPECT_TRUE(Shown(CARDS + RIFLE + "/Check"));
    EXPECT_EQ(Card(HANDGUN)->Bg->Tint, Card(HANDGUN)->SelectedColor);

    const size_t taps = Taps();
    ASSERT_TRUE(Press("Detail/UnlockButton"));
    EXPECT_EQ(Prefs().GetInt("Money"), 100);
    EXPECT_EQ(Prefs().GetInt(std::string("Weapon_") + HANDGUN), 1);
    EXPECT_EQ(GameOptions::Weapon(), HANDGUN);
    EXPECT_TRUE(Log::Contains("[ga] design: Unlock_WeaponHandgun"));
    EXPECT_EQ(Taps(), taps + 1);
    EXPECT_TRUE(Shown(CARDS + HANDGUN + "/Check"));
    EXPECT_FALSE(Shown(CARDS + HANDGUN + "/Lock"));
    EXPECT_FALSE(Shown(CARDS + RIFLE + "/Check"));
    EXPECT_FALSE(Get<engine::UIEffect>(CARDS + HANDGUN + "/Icon")->Enabled());
    // Being equipped changes the selected card's background from the selected colour to the
    // current one.
    EXPECT_EQ(Card(HANDGUN)->Bg->Tint, Card(HANDGUN)->CurrentColor);
    EXPECT_EQ(Card(RIFLE)->Bg->Tint, Card(RIFLE)->NormalColor);
    EXPECT_EQ(Shows(), (Buttons{false, false, false, true, true})) << "100 is short of the first upgrade";
}

TEST_F(ShopTest, TappingAnUnlockedCardEquipsIt) {
    Open(0, 0, true);
    ASSERT_TRUE(Tap(HANDGUN));
    EXPECT_EQ(Prefs().GetString("Weapon"), HANDGUN);
    EXPECT_TRUE(Shown(CARDS + HANDGUN + "/Check"));
    EXPECT_FALSE(Shown(CARDS + RIFLE + "/Check"));
}

TEST_F(ShopTest, ThePlaceholderCardCannotBeTapped) {
    // Plenty of money, so a refusal here cannot come from a lack of it.
    Open(100000);
    EXPECT_FALSE(Tap(UIShopWeapon::MORE));
    EXPECT_FALSE(Card(UIShopWeapon::MORE)->Unlock());
    EXPECT_FALSE(Shown(CARDS + UIShopWeapon::MORE + "/Check"));
    EXPECT_FALSE(Shown(CARDS + UIShopWeapon::MORE + "/Lock"));
    EXPECT_TRUE(Get<engine::UIEffect>(CARDS + UIShopWeapon::MORE + "/Icon")->Enabled());
}

TEST_F(ShopTest, ACardMissingFromTheTableSellsNothing) {
    auto* shop = Open(100000);
    // Only the id changes; the scene object keeps its name, so the card is still tapped by its old
    // path.
    Card(HANDGUN)->Id = "WeaponNotInTable";
    ASSERT_TRUE(Tap("WeaponHandgun"));
    EXPECT_TRUE(Log::Contains("[shop] weapon card 'WeaponNotInTable': not in the weapons table"));
    EXPECT_EQ(Shows(), (Buttons{false, false, false, true, false}));
    // The purchase buttons are hidden for this card, so the methods are called directly. Neither
    // may take money or store an unlock, nor write a second log line.
    shop->OnUnlock();
    shop->OnUpgrade();
    EXPECT_EQ(Prefs().GetInt("Money"), 100000);
    EXPECT_FALSE(Prefs().HasKey("Weapon_WeaponNotInTable"));
    EXPECT_EQ(Log::Count("'WeaponNotInTable'"), 1u);
}

TEST_F(ShopTest, PurchasesOnlyWithEnoughMoney) {
    // 249 is one short of the first upgrade and well short of the 500 for the handgun, so both
    // calls must leave the stored values alone.
    auto* shop = Open(249);
    shop->OnUpgrade(); // the button is hidden; a call must still not go below zero
    EXPECT_EQ(Prefs().GetInt("Money"), 249);
    EXPECT_EQ(Prefs().GetInt(std::string("WeaponLevel_") + RIFLE), 0);
    ASSERT_TRUE(Tap(HANDGUN));
    shop->OnUnlock();
    EXPECT_EQ(Prefs().GetInt("Money"), 249);
    EXPECT_EQ(Prefs().GetInt(std::string("Weapon_") + HANDGUN), 0);
}

TEST_F(ShopTest, AStoreThatCannotTakeThePurchaseKeepsTheMoney) {
    // Installed before Open so that the starting values go into this store and the later purchase
    // meets its refusal.
    engine::Prefs::Install(std::make_unique<dmtest::RefusingStore>());
    Open(1000);
    // Drops the lines logged while opening, so the checks below see those of the press.
    Log::ClearRecent();
    const size_t taps = Taps();
    ASSERT_TRUE(Press("Detail/UpgradeButton"));
    EXPECT_EQ(GameOptions::Money(), 1000);
    EXPECT_EQ(Prefs().GetInt(std::string("WeaponLevel_") + RIFLE), 0);
    EXPECT_TRUE(Log::Contains("[shop] upgrading WeaponAssaultRifle could not be stored; no money was taken"));
    EXPECT_FALSE(Log::Contains("[ga] design: Upgrade"));
    // A failed purchase makes no tap sound, unlike the successful unlock tested above.
    EXPECT_EQ(Taps(), taps);
}

TEST_F(ShopTest, TheRowScrollsToTheEquippedCard) {
    Prefs().SetString("Weapon", "WeaponFlameThrower");
    Prefs().SetInt("Weapon_WeaponFlameThrower", 1);
    auto* shop = Open(0);
    ASSERT_EQ(shop->_shopWeapons.size(), 4u);
    // The expected position works out to 2.2 / 4 = 0.55.
    EXPECT_FLOAT_EQ(shop->ShopScroll->HorizontalNormalizedPosition(), 2 * 1.1f / 4);
    EXPECT_TRUE(shop->ShopScroll->Enabled());
}

// The shop's row, the items and the weapons are written from the weapons table: a weapon of the
// table without its card, an item that equips another weapon or a template still carrying the
// id it was copied from would sell, equip or level the wrong gun.
TEST_F(ShopTest, EveryWeaponOfTheTableHasItsCardItemAndTemplate) {
    auto* shop = Open(0);
    const auto table = GameOptions::WeaponsData();
    ASSERT_TRUE(table);
    // One card more than the table has weapons: the placeholder, which must come last.
    ASSERT_EQ(shop->_shopWeapons.size(), table->data.size() + 1);
    EXPECT_EQ(shop->_shopWeapons.back()->Id, UIShopWeapon::MORE);
    // Cards are compared by index, so their order must follow the table. From each id the chain
    // runs to the item, to the template the item equips, and to the weapon id inside it; every
    // link must give the same id.
    for (size_t i = 0; i < table->data.size(); ++i) {
        const std::string& id = table->data[i].id;
        EXPECT_EQ(shop->_shopWeapons[i]->Id, id);
        auto item = framework::InventoryItem::FromID(id);
        ASSERT_TRUE(item) << id;
        EXPECT_EQ(item->ItemID, id);
        ASSERT_TRUE(item->IsWeapon()) << id;
        auto tmpl = engine::Resources::Template(item->EquippableWeapon.Path);
        ASSERT_TRUE(tmpl) << item->EquippableWeapon.Path;
        // The template is instantiated because the weapon id is read from the component of a real
        // object.
        auto* weapon = engine::ContentLoader::Instantiate(W(), *tmpl)->GetComponent<framework::Weapon>();
        ASSERT_TRUE(weapon) << id;
        EXPECT_EQ(weapon->WeaponID, id);
    }
}

struct UpgradeTextCase {
    float current, next;
    const char* text;
};

TEST(ShopTexts, ChangeToTheNextLevel) {
    // A fall is written in green like a rise, and equal values give no text. Results are rounded
    // to hundredths without trailing zeros: 0.125 is an exact tie and goes to the even 0.12, while
    // 0.135 gives 0.14.
    const UpgradeTextCase floats[] = {
        {1.5f, 1.25f, " <color=green>-0.25</color>"},  {2.0f, 1.9f, " <color=green>-0.1</color>"},    {1.0f, 1.0f, ""},
        {0.0f, 0.125f, " <color=green>+0.12</color>"}, {0.0f, 0.135f, " <color=green>+0.14</color>"},
    };
    for (const auto& c : floats)
        EXPECT_EQ(UIShop::GetUpgrade(c.current, c.next), c.text) << c.current << "->" << c.next;
    EXPECT_EQ(UIShop::GetUpgrade(10, 12), " <color=green>+2</color>");
    EXPECT_EQ(UIShop::GetUpgrade(12, 10), " <color=green>-2</color>");
    EXPECT_EQ(UIShop::GetUpgrade(5, 5), "");
    // Indexes 0 to 4 show as 1 to 5; from 5 upward the text stays MAX, however large the stored
    // number.
    for (auto [level, text] : {std::pair{0, "1"}, {4, "5"}, {5, "MAX"}, {999, "MAX"}})
        EXPECT_EQ(UIShop::GetLevel(level), text);
    // The prices fit 250 + 100 * level * level: level 3 gives 250 + 900 = 1150, and level 4 gives
    // 250 + 1600 = 1850.
    for (auto [level, price] : {std::pair{0, 250}, {1, 350}, {2, 650}, {3, 1150}, {4, 1850}, {5, 2750}})
        EXPECT_EQ(UIShop::GetPriceUpgrade(level), price);
}

} // namespace
} // namespace menutest
