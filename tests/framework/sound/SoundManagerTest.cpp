/*
 * Plays clips through the static sound manager and checks how the sources behind it are lent,
 * shared out and given back. A play request takes an AudioSource from the world's SoundPool, puts
 * the options on it and returns it, or returns null when there is no clip or no source to spare. A
 * request can name a track, and the volume heard is worked out from the source, its track and the
 * master. Track volumes outlive a single call, so the fixture resets the manager before and after
 * each test.
 */
#include "framework/sound/SoundManager.h"
#include "support/TestWorld.h"

#include "engine/audio/AudioSource.h"
#include "engine/time/Time.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using framework::SoundManager;
using framework::SoundOptions;
using framework::SoundPool;
using framework::SoundTrack;

std::shared_ptr<engine::AudioClip> Clip(float seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->Path = "Sounds/test";
    clip->Length = seconds;
    return clip;
}

class SoundManagerTest : public dmtest::WorldTest {
protected:
    // The WorldTest base is built before this body runs and torn down after the destructor body,
    // so both resets happen while that base still exists.
    SoundManagerTest() { SoundManager::Reset(); }
    ~SoundManagerTest() override { SoundManager::Reset(); }
    SoundPool& Pool() { return W().EnsureService<SoundPool>(); }

    static SoundOptions On(SoundTrack track, float volume = 1.0f) {
        SoundOptions o;
        o.Track = track;
        o.Volume = volume;
        return o;
    }
};

TEST_F(SoundManagerTest, APlayedSourceCarriesTheOptions) {
    SoundOptions o;
    o.Location = {1, 2, 3};
    o.Volume = 0.5f;
    o.Pitch = 1.5f;
    o.Loop = true;
    o.SpatialBlend = 1.0f;
    o.Id = 42;
    auto* s = SoundManager::PlaySound(Clip(1), o);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_EQ(s->Volume, 0.5f);
    EXPECT_EQ(s->Pitch, 1.5f);
    EXPECT_TRUE(s->Loop);
    EXPECT_EQ(s->SpatialBlend, 1.0f);
    EXPECT_EQ(s->GetTransform().Position(), glm::vec3(1, 2, 3));
    EXPECT_EQ(SoundManager::FindSoundById(42), s);
    EXPECT_EQ(SoundManager::PlaySound(nullptr, o), nullptr);
}

TEST_F(SoundManagerTest, FinishedSoundsGiveTheirSourceBackWithoutGrowingThePool) {
    auto clip = Clip(0.1f);
    auto* first = SoundManager::PlaySound(clip);
    ASSERT_NE(first, nullptr);
    // Measured once one source exists; after a hundred more plays the pool must still be this
    // size, which shows that stopped sources are used again.
    int warm = Pool().PooledCount();
    EXPECT_GE(warm, 1);
    Step(12); // 0.2 s: the clip has ended
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_EQ(Pool().PlayingCount(), 0);
    for (int i = 0; i < 100; ++i) {
        auto* s = SoundManager::PlaySound(clip);
        ASSERT_NE(s, nullptr);
        SoundManager::StopSound(s);
    }
    EXPECT_EQ(Pool().PooledCount(), warm);
    // A looping sound holds its source until stopped.
    auto* loop = SoundManager::PlaySound(clip, [] {
        SoundOptions o;
        o.Loop = true;
        return o;
    }());
    // Thirty steps are 0.5 s, five times the clip's length, so a source that ignored Loop would
    // have ended by now.
    Step(30);
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_NE(SoundManager::PlaySound(clip), loop);
}

TEST_F(SoundManagerTest, SimultaneousSoundsUseDistinctSourcesAndThePoolStopsAtItsLimit) {
    auto clip = Clip(10);
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < SoundPool::MAX_SIZE; ++i) sources.push_back(SoundManager::PlaySound(clip));
    // std::unique drops neighbouring duplicates only, hence the sort. If it returns the end, no
    // pointer occurs twice, and two null results would count as a duplicate too.
    std::sort(sources.begin(), sources.end());
    EXPECT_EQ(std::unique(sources.begin(), sources.end()), sources.end());
    EXPECT_EQ(Pool().PooledCount(), SoundPool::MAX_SIZE);
    EXPECT_EQ(Pool().PlayingCount(), SoundPool::MAX_SIZE);
}

TEST_F(SoundManagerTest, APreparedPoolHoldsEverySourceItMayNeed) {
    SoundManager::Prepare();
    EXPECT_EQ(Pool().PooledCount(), SoundPool::MAX_SIZE);
    auto clip = Clip(10);
    for (int i = 0; i < SoundPool::MAX_SIZE; ++i) ASSERT_NE(SoundManager::PlaySound(clip), nullptr);
    EXPECT_EQ(Pool().PooledCount(), SoundPool::MAX_SIZE);
    EXPECT_EQ(Pool().PlayingCount(), SoundPool::MAX_SIZE);
}

// A smaller Priority number matters more. With the pool full, 250 ranks below what is playing and
// gets null, while 0 takes over the source of the weakest sound, the one with 200.
TEST_F(SoundManagerTest, AFullPoolGivesWayOnlyToSoundsAtLeastAsImportant) {
    auto clip = Clip(10);
    SoundOptions low;
    low.Priority = 200;
    SoundOptions normal;
    for (int i = 0; i < SoundPool::MAX_SIZE - 1; ++i) SoundManager::PlaySound(clip, normal);
    low.Id = 7;
    auto* weak = SoundManager::PlaySound(clip, low);
    ASSERT_NE(weak, nullptr);
    SoundOptions lower;
    lower.Priority = 250;
    EXPECT_EQ(SoundManager::PlaySound(clip, lower), nullptr);
    SoundOptions important;
    important.Priority = 0;
    important.Id = 8;
    auto* s = SoundManager::PlaySound(clip, important);
    EXPECT_EQ(s, weak);
    EXPECT_EQ(SoundManager::FindSoundById(7), nullptr);
    EXPECT_EQ(SoundManager::FindSoundById(8), s);
    EXPECT_EQ(Pool().PooledCount(), SoundPool::MAX_SIZE);
}

struct VolumeCase {
    const char* name;
    SoundTrack track;
    float master, sfx, music, ui, source, expected;
};

class SoundVolumeTest : public SoundManagerTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(SoundVolumeTest, EffectiveVolumeIsSourceTimesTrackTimesMaster) {
    const auto& c = GetParam();
    SoundManager::SetVolume(SoundTrack::Master, c.master);
    SoundManager::SetVolume(SoundTrack::Sfx, c.sfx);
    SoundManager::SetVolume(SoundTrack::Music, c.music);
    SoundManager::SetVolume(SoundTrack::UI, c.ui);
    auto* s = SoundManager::PlaySound(Clip(1), On(c.track, c.source));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SoundManager::TrackOf(*s), c.track);
    EXPECT_FLOAT_EQ(SoundManager::EffectiveVolume(*s), c.expected);
}

// In the Sfx row 0.8 x 0.5 x 0.5 gives 0.2. The Music row mutes effects to show that tracks stay
// apart, and MasterOnly has to yield 0.5, not 0.25, so the master factor counts once for a sound
// on the master track itself. The names become test name suffixes and must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Tracks, SoundVolumeTest,
                         ::testing::Values(VolumeCase{"Sfx", SoundTrack::Sfx, 0.5f, 0.5f, 1, 1, 0.8f, 0.2f},
                                           VolumeCase{"Music", SoundTrack::Music, 1, 0, 0.25f, 1, 1, 0.25f},
                                           VolumeCase{"UI", SoundTrack::UI, 0.5f, 1, 1, 0.5f, 1, 0.25f},
                                           VolumeCase{"MutedMaster", SoundTrack::Music, 0, 1, 1, 1, 1, 0},
                                           VolumeCase{"MasterOnly", SoundTrack::Master, 0.5f, 0, 0, 0, 1, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// 0.5 x 0.5 gives 0.25; with music at zero, a source taken for music would come out silent. A
// source that the pool did not hand out has token 0.
TEST_F(SoundManagerTest, ASourceOutsideThePoolCountsAsAnEffect) {
    SoundManager::SetVolume(SoundTrack::Sfx, 0.5f);
    SoundManager::SetVolume(SoundTrack::Music, 0.0f);
    auto* plain = Make("Radio")->AddComponent<engine::AudioSource>();
    plain->Volume = 0.5f;
    EXPECT_EQ(SoundManager::TrackOf(*plain), SoundTrack::Sfx);
    EXPECT_FLOAT_EQ(SoundManager::EffectiveVolume(*plain), 0.25f);
    EXPECT_EQ(SoundManager::PlayToken(*plain), 0u);
}

TEST_F(SoundManagerTest, StopAllSoundsStopsOneTrackOrEverything) {
    auto clip = Clip(10);
    auto* sfx = SoundManager::PlaySound(clip, On(SoundTrack::Sfx));
    auto* music = SoundManager::PlaySound(clip, On(SoundTrack::Music));
    auto* ui = SoundManager::PlaySound(clip, On(SoundTrack::UI));
    SoundManager::StopAllSounds(SoundTrack::Music);
    EXPECT_TRUE(sfx->IsPlaying());
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_TRUE(ui->IsPlaying());
    SoundManager::PauseAllSounds(SoundTrack::Sfx);
    EXPECT_TRUE(sfx->IsPaused());
    Step(5);
    EXPECT_EQ(Pool().PlayingCount(), 2); // a paused sound keeps its source
    SoundManager::ResumeAllSounds();
    EXPECT_TRUE(sfx->IsPlaying());
    SoundManager::StopAllSounds();
    EXPECT_EQ(Pool().PlayingCount(), 0);
}

TEST_F(SoundManagerTest, FadeInRisesToTheVolumeOnUnscaledTime) {
    engine::Time::SetTimeScale(0.0f); // a paused game still fades its menu music in
    SoundOptions o = On(SoundTrack::Music, 0.8f);
    o.FadeInDuration = 0.5f;
    auto* s = SoundManager::PlaySound(Clip(10), o);
    EXPECT_EQ(s->Volume, 0.0f);
    Step(15); // 0.25 s
    // Half of the 0.5 s fade has passed, so the volume is near half of 0.8. One step of 1/60 s
    // adds about 0.027, and the tolerance allows for being one step off.
    EXPECT_NEAR(s->Volume, 0.4f, 0.03f);
    Step(30);
    EXPECT_FLOAT_EQ(s->Volume, 0.8f);
    // The time scale is global, so it is put back for whatever runs next.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(SoundManagerTest, PlayTokenTellsAReusedSourceFromTheSoundItWasGivenFor) {
    auto clip = Clip(10);
    auto* s = SoundManager::PlaySound(clip);
    uint32_t mine = SoundManager::PlayToken(*s);
    SoundManager::StopSound(s);
    auto* again = SoundManager::PlaySound(clip);
    // Without the same source coming back, different tokens would prove nothing, so this has to
    // hold first.
    ASSERT_EQ(again, s);
    EXPECT_NE(SoundManager::PlayToken(*again), mine);
}

TEST_F(SoundManagerTest, SoundsSurviveASceneChangeAndFreeAllSoundsEmptiesThePool) {
    auto* s = SoundManager::PlaySound(Clip(10));
    W().UnloadAllScenes();
    Step();
    EXPECT_TRUE(s->IsPlaying());
    SoundManager::FreeAllSounds();
    EXPECT_EQ(Pool().PooledCount(), 0);
    Step();
    // An emptied pool has to build a source afresh on demand.
    EXPECT_NE(SoundManager::PlaySound(Clip(1)), nullptr);
}

} // namespace
