// The upgrade offer: three cards shuffled from the upgrades table, shown only over the HUD,
// closed by a card press.
#include "CanvasFixture.h"
#include "game/core/LevelUpgrades.h"

#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/core/JsonRecords.h"
#include "game/ui/UIUpgrade.h"

#include <map>
#include <memory>
#include <set>

namespace ui_test {
namespace {

using engine::Log;

// Starts every test on the HUD, the one screen an offer may open over, and counts the closing
// events sent while the test runs.
class Upgrades : public CanvasTest {
protected:
    Upgrades() {
        canvas->SetActive(canvas->Game);
        engine::EventBus::AddListener<framework::GameEvent>(&closes);
    }
    // The listener is a member, so it must be taken off the bus before it is destroyed; the
    // destructor body runs ahead of that.
    ~Upgrades() override { engine::EventBus::RemoveListener<framework::GameEvent>(&closes); }

    // Replaces the upgrades table the game reads.
    static void Table(std::vector<std::string> kinds) {
        // Puts the table straight into the resource cache under the name the game looks up, so it
        // has to be called before the offer that should use it.
        auto table = std::make_shared<UpgradesJson>();
        table->upgrades = std::move(kinds);
        CResources::ResourceCache["upgrades"] = table;
    }
    // Any index other than 0 and 1 gives the third card.
    UIUpgrade* Card(int i) const { return i == 0 ? canvas->Upgrade0 : i == 1 ? canvas->Upgrade1 : canvas->Upgrade2; }
    std::vector<std::string> Offer() const { return {Card(0)->Skill(), Card(1)->Skill(), Card(2)->Skill()}; }

    // The comparison adds 1 for a closing event and 0 for any other game event, so n is the number
    // of offers closed.
    struct Closes : engine::EventListener<framework::GameEvent> {
        int n = 0;
        void OnEvent(const framework::GameEvent& e) override { n += e.EventName == "upgradeCloses"; }
    } closes;
};

TEST_F(Upgrades, AnOfferShowsThreeKindsAndACardPressReturnsToTheHud) {
    canvas->ShowUpgrade();
    ASSERT_EQ(canvas->Active(), canvas->Upgrade);
    EXPECT_FALSE(ShownSelf(canvas->Game));
    EXPECT_EQ(Taps(), 1);
    auto offer = Offer();
    // A set drops duplicates, so a size of 3 means three different kinds.
    EXPECT_EQ(std::set<std::string>(offer.begin(), offer.end()).size(), 3u);
    EXPECT_EQ(offer, canvas->LastOffer());

    // The panel plays in on unscaled time, even with the game's time stopped.
    EXPECT_EQ(canvas->UpgradePanel->Alpha, 0.0f);
    // At scale zero a fade on game time would stay at alpha 0. The scale is global, so it is set
    // back once the fade has been checked.
    engine::Time::SetTimeScale(0.0f);
    StepSeconds(0.0);
    for (int i = 0; i < 40; ++i) Step();
    EXPECT_EQ(canvas->UpgradePanel->Alpha, 1.0f);
    engine::Time::SetTimeScale(1.0f);

    EXPECT_FALSE(Shown(canvas->UpgradesTaken));
    ASSERT_TRUE(Press(canvas->Upgrade1->Selector));
    EXPECT_EQ(canvas->Active(), canvas->Game);
    EXPECT_EQ(LevelUpgrades::Count(offer[1]), 1) << "the card chosen is taken, and only it";
    EXPECT_EQ(LevelUpgrades::Count(offer[0]) + LevelUpgrades::Count(offer[2]), 0);
    EXPECT_TRUE(Shown(canvas->UpgradesTaken)) << "the HUD says what the level now has";
    EXPECT_EQ(TextOf(canvas->UpgradesTaken), LevelUpgrades::Summary());
    EXPECT_EQ(canvas->UpgradePanel->Alpha, 0.0f) << "the next offer fades in from nothing";
    EXPECT_EQ(closes.n, 1);
    EXPECT_EQ(Taps(), 2);
    EXPECT_FALSE(Press(canvas->Upgrade0->Selector)) << "the cards are hidden with the offer";
    // Calls the handler past the hidden card: with no offer open it must neither close again nor
    // tap, so both counts stay as they were.
    canvas->Upgrade2Select();
    EXPECT_EQ(closes.n, 1);
    EXPECT_EQ(Taps(), 2);
}

TEST_F(Upgrades, OffersComeOnlyOverThePlayingHud) {
    canvas->ShowUpgrade();
    auto offer = Offer();
    canvas->ShowUpgrade(); // a second pile while the offer is open
    EXPECT_EQ(Offer(), offer);
    EXPECT_EQ(Taps(), 1);
    canvas->Upgrade0Select();
    // Once the game is finished the end screen is active, and a request for an offer must not
    // replace it.
    canvas->FinishGame(true, 0);
    canvas->ShowUpgrade();
    EXPECT_EQ(canvas->Active(), canvas->End);
}

TEST_F(Upgrades, OverManyOffersEveryKindComesOnEveryCard) {
    std::map<int, std::set<std::string>> seen;
    // With eight kinds shuffled evenly, a given kind misses a given card in all 300 rounds with a
    // chance of (7/8)^300, about 4 in 10^18, so a failure points to the shuffle and not to bad
    // luck.
    for (int round = 0; round < 300; ++round) {
        canvas->ShowUpgrade();
        auto offer = Offer();
        ASSERT_EQ(std::set<std::string>(offer.begin(), offer.end()).size(), 3u) << "round " << round;
        for (int i = 0; i < 3; ++i) seen[i].insert(offer[i]);
        // Closes the offer; while it stays open the next request would be ignored and the same
        // three kinds counted again.
        canvas->Upgrade0Select();
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(seen[i].size(), 8u) << "card " << i;
}

TEST_F(Upgrades, TheSameSeedMakesTheSameOffers) {
    auto offers = [&] {
        // Each run seeds the generator and spawns a new canvas, so nothing the old canvas held
        // carries over. Four offers of three cards give twelve kinds to compare.
        engine::Random::InitState(4242);
        W().Destroy(&canvas->Owner());
        Step();
        canvas = SpawnCanvas();
        canvas->SetActive(canvas->Game);
        std::vector<std::string> all;
        for (int i = 0; i < 4; ++i) {
            canvas->ShowUpgrade();
            for (auto& k : Offer()) all.push_back(k);
            canvas->Upgrade0Select();
        }
        return all;
    };
    // The two calls may be evaluated in either order, which does not matter because each one seeds
    // again.
    EXPECT_EQ(offers(), offers());
}

TEST_F(Upgrades, AKindListedTwiceCanFillTwoCards) {
    // Three entries but two kinds: the offer draws entries of the table and does not remove
    // repeated kinds, so both damage entries are dealt.
    Table({"damage", "damage", "ammo"});
    canvas->ShowUpgrade();
    auto offer = Offer();
    // The shuffle decides which card gets which kind, so the offer is sorted before comparing.
    std::sort(offer.begin(), offer.end());
    EXPECT_EQ(offer, (std::vector<std::string>{"ammo", "damage", "damage"}));
}

TEST_F(Upgrades, ATableTooShortForThreeCardsIsSaidOnceAndMakesNoOffer) {
    // One entry short of an offer. Both requests leave the HUD active and make no tap, and the
    // second adds no further log line.
    Table({"damage", "ammo"});
    canvas->ShowUpgrade();
    canvas->ShowUpgrade();
    EXPECT_EQ(canvas->Active(), canvas->Game);
    EXPECT_EQ(Taps(), 0);
    EXPECT_EQ(Log::Count("[ui] the upgrades table lists 2 kinds; an offer needs at least 3"), 1u);
}

TEST_F(Upgrades, ACardShowsItsKindsIconAndDescription) {
    UIUpgrade* card = canvas->Upgrade0;
    card->Set("rate");
    EXPECT_EQ(TextOf(card->Label), "Rate of fire\n <color=green>5%</color>");
    EXPECT_EQ(card->Icon->Sprite, "rate");
    EXPECT_TRUE(card->Icon->Enabled());
    // An unknown kind must also clear what the previous one left: the label becomes empty and the
    // icon is switched off.
    card->Set("teleport");
    EXPECT_EQ(TextOf(card->Label), "");
    EXPECT_FALSE(card->Icon->Enabled()) << "no sprite, no icon";

    const std::pair<const char*, const char*> descriptions[] = {
        {"damage", "Increased damage\n"},  {"ammo", "Ammo capacity\n"},       {"slow", "Slow Enemy\n"},
        {"accuracy", "Better accuracy\n"}, {"grenade", "Improved grenade\n"}, {"money", "More Rewards\n"},
        {"reload", "Faster reload time\n"}};
    for (auto& [kind, text] : descriptions)
        EXPECT_EQ(UIUpgrade::GetDescriptionFor(kind), std::string(text) + " <color=green>5%</color>");
    // Kinds are matched with case, so a capital letter makes the name unknown and yields no
    // description.
    EXPECT_EQ(UIUpgrade::GetDescriptionFor("Damage"), std::nullopt);
}

TEST(UpgradeChange, TheSignedChangeIsRoundedToHundredths) {
    struct Case {
        float a, b;
        const char* text;
    };
    // The text is empty for equal values, not for a change that rounds to nothing: 1.0 to 1.004
    // differs by 0.004 and reads +0. Trailing zeros go after the decimal point but not from a
    // whole number, so 10 stays +10.
    for (const Case& c :
         {Case{1.0f, 1.25f, " <color=green>+0.25</color>"}, Case{2.0f, 1.5f, " <color=green>-0.5</color>"},
          Case{3.0f, 3.0f, ""}, Case{0.0f, 10.0f, " <color=green>+10</color>"},
          Case{1.0f, 1.004f, " <color=green>+0</color>"}})
        EXPECT_EQ(UIUpgrade::GetUpgrade(c.a, c.b), c.text) << c.a << " -> " << c.b;
}

} // namespace
} // namespace ui_test
