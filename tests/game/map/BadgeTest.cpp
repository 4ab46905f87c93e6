/*
 * Builds rows of three level badges by hand and checks what UIMap writes into them after one
 * frame. The numbers come from the stored level, the first badge gets the highlighted colours, and
 * the icons end up inactive.
 */
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIGradient.h"
#include "game/map/UIMapLevel.h"
#include "MapFixture.h"

#include <gtest/gtest.h>

namespace {

class LevelBadges : public maptest::MapFixture {
protected:
    // Each part sits on a child object of its own, so an icon's active flag can be switched
    // without hiding the badge.
    UIMapLevel* Badge(const std::string& name) {
        auto* o = Make(name);
        auto* badge = o->AddComponent<UIMapLevel>();
        badge->BgGradient = Make(name + "Bg", o)->AddComponent<engine::UIGradient>();
        badge->Label = Make(name + "Label", o)->AddComponent<engine::Text>();
        badge->ModeHeart = Make(name + "Heart", o)->AddComponent<engine::Image>();
        badge->ModeTime = Make(name + "Time", o)->AddComponent<engine::Image>();
        badge->ModeScore = Make(name + "Score", o)->AddComponent<engine::Image>();
        badge->Icon = Make(name + "Icon", o)->AddComponent<engine::Image>();
        return badge;
    }
};

TEST_F(LevelBadges, TheRowReadsFromTheDayLabelsNumberAndMarksTheFirst) {
    // Stored level 0 must read 1, 2, 3 and stored level 5 must read 6, 7, 8. Both rows share one
    // world, hence the level in the object names.
    for (int stored : {0, 5}) {
        GameOptions::SetLevel(stored);
        auto* row = Make("Row" + std::to_string(stored))->AddComponent<UIMap>();
        // The badges have to be in Levels before the Step that fills them in.
        for (int i = 0; i < 3; ++i) row->Levels.push_back(Badge("B" + std::to_string(stored) + std::to_string(i)));
        Step();
        for (int i = 0; i < 3; ++i) {
            auto* b = row->Levels[static_cast<size_t>(i)];
            EXPECT_EQ(b->Label->Value(), std::to_string(stored + 1 + i)) << "badge " << i;
            if (i == 0) {
                // Ties the first badge to the day text, so the two cannot drift apart by one.
                EXPECT_EQ(GameOptions::LevelText(), "DAY " + b->Label->Value());
            }
            bool marked = i == 0;
            EXPECT_EQ(b->BgGradient->From, marked ? b->BgActiveA : b->BgNormalA);
            EXPECT_EQ(b->BgGradient->To, marked ? b->BgActiveB : b->BgNormalB);
            EXPECT_EQ(b->Label->Tint, marked ? b->LabelActive : b->LabelNormal);
            for (auto* icon : {b->Icon, b->ModeHeart, b->ModeTime, b->ModeScore})
                EXPECT_FALSE(icon->Owner().ActiveSelf()) << "no level has a special mode";
        }
    }
}

} // namespace
