#include "game/map/MapLabel.h"
#include "game/map/UIMapLevel.h"
#include "MapFixture.h"

#include <gtest/gtest.h>

namespace {

class LevelBadges : public maptest::MapFixture {
protected:
    UIMapLevel* Badge(const std::string& name) {
        auto* o = Make(name);
        auto* badge = o->AddComponent<UIMapLevel>();
        badge->BgGradient = Make(name + "Bg", o)->AddComponent<MapGradient>();
        badge->Label = Make(name + "Label", o)->AddComponent<MapLabel>();
        badge->ModeHeart = Make(name + "Heart", o);
        badge->ModeTime = Make(name + "Time", o);
        badge->ModeScore = Make(name + "Score", o);
        badge->Icon = Make(name + "Icon", o);
        return badge;
    }
};

TEST_F(LevelBadges, TheRowReadsFromTheStoredLevelAndMarksTheFirst) {
    for (int stored : {0, 5}) {
        GameOptions::SetLevel(stored);
        auto* row = Make("Row" + std::to_string(stored))->AddComponent<UIMap>();
        for (int i = 0; i < 3; ++i) row->Levels.push_back(Badge("B" + std::to_string(stored) + std::to_string(i)));
        Step();
        for (int i = 0; i < 3; ++i) {
            auto* b = row->Levels[static_cast<size_t>(i)];
            EXPECT_EQ(b->Label->Text, std::to_string(stored + i)) << "badge " << i;
            bool marked = i == 0;
            EXPECT_EQ(b->BgGradient->ColorA, marked ? b->BgActiveA : b->BgNormalA);
            EXPECT_EQ(b->BgGradient->ColorB, marked ? b->BgActiveB : b->BgNormalB);
            EXPECT_EQ(b->Label->TextColor, marked ? b->LabelActive : b->LabelNormal);
            for (auto* icon : {b->Icon, b->ModeHeart, b->ModeTime, b->ModeScore})
                EXPECT_FALSE(icon->ActiveSelf()) << "no level has a special mode";
        }
    }
}

} // namespace
