// The one line over every screen: while progress is not stored, and for a moment after a pick-up
// that found no room.
#include "engine/log/Log.h"
#include "engine/prefs/SaveDatabase.h"
#include "engine/prefs/SqliteDatabase.h"
#include "framework/inventory/InventoryEvent.h"
#include "framework/inventory/InventoryItem.h"
#include "game/core/ScreenNotice.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

class ScreenNoticeTest : public dmtest::WorldTest {
protected:
    ~ScreenNoticeTest() override { engine::SaveDatabase::Reset(); }
    dmtest::TempDir dir{"notice"};
};

TEST_F(ScreenNoticeTest, SaysWhileProgressIsNotStoredAndHidesOnceItIs) {
    engine::SaveDatabase::Install(std::make_shared<engine::SqliteDatabase>());
    ScreenNotice* notice = ScreenNotice::Install(W());
    EXPECT_EQ(ScreenNotice::Install(W()), notice) << "one per world";
    Step();
    EXPECT_TRUE(notice->Shown().empty()) << "a memory-only store asked for as such is no loss";

    // A data dir that cannot be made: the session runs from memory, and the player is told.
    std::ofstream(dir / "file") << "x";
    engine::SaveDatabase::Install(std::make_shared<engine::SqliteDatabase>(dir / "file" / "data"));
    engine::Log::ClearRecent();
    Step(3);
    EXPECT_EQ(notice->Shown(), ScreenNotice::UNAVAILABLE_TEXT);
    EXPECT_EQ(engine::Log::Count("[ui] on screen: " + ScreenNotice::UNAVAILABLE_TEXT), 1u)
        << "said once, not per frame";

    engine::SaveDatabase::Install(std::make_shared<engine::SqliteDatabase>(dir / "data"));
    Step();
    EXPECT_TRUE(notice->Shown().empty());
    EXPECT_TRUE(engine::Log::Contains("[ui] progress is saved again"));
}

TEST_F(ScreenNoticeTest, ARefusedPickUpIsShownForAMoment) {
    engine::SaveDatabase::Install(std::make_shared<engine::SqliteDatabase>());
    ScreenNotice* notice = ScreenNotice::Install(W());
    auto item = std::make_shared<framework::InventoryItem>();
    item->ItemID = "ItemWater";
    item->ItemName = "Water";
    // An error about a slot is not a refused pick-up.
    framework::InventoryEvent::Trigger(framework::InventoryEventType::Error, nullptr, "Main", item, 0, 2, "Player1");
    Step();
    EXPECT_TRUE(notice->Shown().empty());
    framework::InventoryEvent::Trigger(framework::InventoryEventType::Error, nullptr, "Main", item, 2, -1, "Player1");
    Step();
    EXPECT_EQ(notice->Shown(), "no room: 2 Water left behind");
    StepSeconds(ScreenNotice::REFUSED_PICK_SECONDS + 0.5);
    EXPECT_TRUE(notice->Shown().empty());
}

} // namespace
