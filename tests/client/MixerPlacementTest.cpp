// Where a positional sound sits between the speakers and how loud it is at its distance, and
// the loudest sample the limiter reads from a loaded clip.
#include "client/MixerAudio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using client::MixerAudio;

// Place gets 2 as the near distance and 60 as the far one. The table expects full loudness at 1
// and 1.5 away, 2 / 8 = 0.25 at 8, and 0 at 70. A blend of 0.5 lands halfway between 1 and 0.25,
// so 0.625, and a blend of 0 ignores both distance and side.
TEST(MixerPlacement, PansToTheSideTheSoundIsOnAndFadesWithDistance) {
    const glm::vec3 ear(0, 0, 0), right(1, 0, 0);
    struct Case {
        const char* name;
        glm::vec3 at;
        float blend;
        bool louderLeft, louderRight;
        float loudness;
    } cases[] = {
        {"ahead, near", {0, 0, 1}, 1.0f, false, false, 1.0f},
        {"right, near", {1.5f, 0, 0}, 1.0f, false, true, 1.0f},
        {"left, 8 away", {-8, 0, 0}, 1.0f, true, false, 0.25f},
        {"right but flat", {8, 0, 0}, 0.0f, false, false, 1.0f},
        {"half positional, 8 away", {0, 0, 8}, 0.5f, false, false, 0.625f},
        {"past the far end", {0, 0, 70}, 1.0f, false, false, 0.0f},
    };
    for (const Case& c : cases) {
        MixerAudio::Placement p = MixerAudio::Place(ear, right, c.at, c.blend, 2.0f, 60.0f);
        EXPECT_NEAR(p.Loudness, c.loudness, 1e-3f) << c.name;
        // When a case sets neither flag, the two comparisons together demand that Left equals
        // Right.
        EXPECT_EQ(p.Left > p.Right, c.louderLeft) << c.name;
        EXPECT_EQ(p.Right > p.Left, c.louderRight) << c.name;
        if (!c.louderLeft && !c.louderRight) {
            EXPECT_EQ(p.Left, 255) << c.name << ": centred keeps both sides full";
            EXPECT_EQ(p.Right, 255) << c.name;
        }
    }
}

TEST(MixerPlacement, TheClipPeakIsItsLoudestSampleEitherWay) {
    std::vector<int16_t> samples = {0, 1200, -16384, 300, 8000};
    Mix_Chunk chunk{};
    chunk.abuf = reinterpret_cast<Uint8*>(samples.data());
    // alen counts bytes, not samples: 5 samples make 10.
    chunk.alen = static_cast<Uint32>(samples.size() * sizeof(int16_t));
    // The peak is the negative sample: 16384 / 32768 = 0.5. Looking at positive samples alone
    // would give 8000 / 32768, about 0.24.
    EXPECT_NEAR(MixerAudio::PeakOf(chunk), 0.5f, 1e-4f);
}

} // namespace
