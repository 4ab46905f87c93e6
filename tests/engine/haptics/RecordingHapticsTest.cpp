#include "engine/haptics/Haptics.h"

#include <gtest/gtest.h>

// Headless runs keep the recorder for hours: it must stop growing and keep the latest plays.
TEST(RecordingHaptics, KeepsTheLatestPlaysWithinItsBoundWithoutGrowing) {
    engine::RecordingHaptics haptics;
    const size_t total = engine::RecordingHaptics::MAX_KEPT * 5 + 7;
    size_t capacity = 0;
    for (size_t i = 0; i < total; ++i) {
        haptics.PlayEmphasis(static_cast<float>(i), 1.0f);
        if (i == engine::RecordingHaptics::MAX_KEPT) capacity = haptics.Log.capacity();
    }
    ASSERT_LE(haptics.Log.size(), engine::RecordingHaptics::MAX_KEPT);
    EXPECT_GE(haptics.Log.size(), engine::RecordingHaptics::MAX_KEPT / 2);
    EXPECT_EQ(haptics.Log.capacity(), capacity);
    // In order, ending with the last play.
    for (size_t i = 1; i < haptics.Log.size(); ++i)
        EXPECT_EQ(haptics.Log[i].Amplitude, haptics.Log[i - 1].Amplitude + 1.0f);
    EXPECT_EQ(haptics.Log.back().Amplitude, static_cast<float>(total - 1));
}
