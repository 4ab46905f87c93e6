/*
 * Changes the money through GameOptions, steps frames and reads back the text the wallet label
 * draws. Open stores the starting amount before Start and sets Nice before the first step, so both
 * are in place when the label first updates. With Nice off the text is right one step after a
 * change; with it on the number counts towards its target over several frames.
 */
#include "MenuFixture.h"

#include "game/ui/UIMenuInfo.h"
#include "game/ui/UIMoney.h"

#include <charconv>

namespace menutest {
namespace {

class MoneyTest : public MenuFixture {
protected:
    UIMoney* Open(int money, bool nice = true) {
        Prefs().SetInt("Money", money);
        Start();
        Load("UI/MenuWallet");
        auto* label = At("")->GetComponent<UIMoney>();
        label->Nice = nice;
        Step();
        return label;
    }
    std::string Label() { return TextAt("Label/Amount"); }
    // The amount shown, for amounts below 1000.
    int Amount() {
        // Parsing stops at the first character that is not a digit, so "640$" gives 640, but "1k$"
        // would give 1. Text without a leading number leaves -1.
        const std::string text = Label();
        int value = -1;
        std::from_chars(text.data(), text.data() + text.size(), value);
        return value;
    }
};

TEST_F(MoneyTest, ShortFormFromAThousand) {
    Open(0, false);
    for (auto [money, text] : {std::pair{999, "999$"}, {1000, "1k$"}, {15300, "15.3k$"}, {0, "0$"}}) {
        GameOptions::SetMoney(money);
        Step();
        EXPECT_EQ(Label(), text) << money;
    }
}

TEST_F(MoneyTest, WithoutNiceTheLabelFollowsInTheSameFrame) {
    Open(10, false);
    GameOptions::SetMoney(640);
    Step();
    EXPECT_EQ(Label(), "640$");
}

TEST_F(MoneyTest, CountsToANewAmount) {
    Open(0);
    GameOptions::SetMoney(800);
    StepSeconds(0.4);
    EXPECT_GT(Amount(), 0);
    EXPECT_LT(Amount(), 800);
    StepSeconds(0.5);
    EXPECT_EQ(Label(), "800$");
}

TEST_F(MoneyTest, AChangeDuringACountStartsFromWhereTheOldOneWasHeading) {
    Open(0);
    GameOptions::SetMoney(500);
    StepSeconds(0.3);
    ASSERT_LT(Amount(), 500);
    GameOptions::SetMoney(900);
    // Checked after only two frames, when a count restarted from the number on screen could still
    // be below 500.
    Step(2);
    EXPECT_GE(Amount(), 500) << "the new count starts at the 500 the old one was heading for";
    StepSeconds(0.9);
    EXPECT_EQ(Label(), "900$");
}

TEST_F(MoneyTest, MenuInfoShowsOnlyTheHelpIcon) {
    Load("UI/MenuInfo");
    Step();
    EXPECT_TRUE(Shown("IconHelp"));
    EXPECT_FALSE(Shown("IconHeart"));
    EXPECT_FALSE(Shown("IconTime"));
}

} // namespace
} // namespace menutest
