/*
 * Checks the sound code from the bytes of a WAV file up to a playing source, without a sound
 * device. Files are built in memory by Wav, and go either straight to the header reader or into a
 * temporary content folder for the loader. The playback tests use a clip with a length but no
 * samples, and move its clock by stepping the test world. The resource root, the audio back end
 * and the clip cache are shared by the whole process, so a test that changes one has to put it
 * back before it ends.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/scene/ContentLoader.h"
#include "support/RecordingAudio.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace {

using engine::AudioClip;
using engine::AudioSource;

// A 16-bit PCM file of the given length (optionally with a chunk before "data").
std::string Wav(float seconds, int rate = 8000, int channels = 1, bool extraChunk = false) {
    // Lowest byte first, as the WAV format asks: 8000 is 0x1F40 and becomes 40 1F 00 00.
    auto u32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [](std::string& s, uint16_t v) {
        s.push_back(static_cast<char>(v & 0xFF));
        s.push_back(static_cast<char>(v >> 8));
    };
    // Whole samples times two bytes times channels: 0.5 s at 8000 Hz mono is 4000 samples, 8000
    // bytes.
    uint32_t dataBytes = static_cast<uint32_t>(seconds * rate) * 2u * static_cast<uint32_t>(channels);
    std::string body = "WAVEfmt ";
    // The format chunk is 16 bytes: 1 for PCM, channels, rate, bytes per second, bytes per sample
    // frame, bits per sample. Stereo at 22050 Hz gives 88200 bytes per second and 4 per frame.
    u32(body, 16);
    u16(body, 1);
    u16(body, static_cast<uint16_t>(channels));
    u32(body, static_cast<uint32_t>(rate));
    u32(body, static_cast<uint32_t>(rate * 2 * channels));
    u16(body, static_cast<uint16_t>(2 * channels));
    u16(body, 16);
    if (extraChunk) {
        body += "LIST";
        u32(body, 3); // odd size: padded
        body += "abc";
        // The pad byte is not counted in the size of 3, so a reader has to skip four bytes to
        // arrive at "data".
        body.push_back('\0');
    }
    body += "data";
    u32(body, dataBytes);
    body.append(dataBytes, '\0');
    std::string out = "RIFF";
    // The RIFF size covers everything after itself, so it can be written only once the body is
    // complete.
    u32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

TEST(AudioClipHeaderTest, LengthFromTheHeader) {
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        float length;
    };
    std::string truncated = Wav(1.0f);
    // The header still claims 16000 bytes while 8000 are left. The expected 0.5 s shows that the
    // length must follow the bytes present, not the claim.
    truncated.resize(truncated.size() - 8000); // half the samples missing
    const Case cases[] = {
        {"mono", Wav(0.5f), true, 0.5f},
        {"stereo at 22050", Wav(2.0f, 22050, 2), true, 2.0f},
        {"padded chunk before data", Wav(0.25f, 8000, 1, true), true, 0.25f},
        {"truncated data", truncated, true, 0.5f},
        {"not a wave file", "RIFF....AVI LIST", false, 0.0f},
        {"too short", "RIFF", false, 0.0f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioClip clip;
        EXPECT_EQ(AudioClip::ReadWavHeader(c.bytes, clip), c.ok);
        // Checked for refused input too, where the length has to stay 0.
        EXPECT_NEAR(clip.Length, c.length, 1e-4f);
    }
}

class AudioSourceTest : public dmtest::WorldTest {
protected:
    // The source is given the clip directly, so these tests need no sound file. The length of 0.5
    // s is what their step times are chosen around.
    AudioSourceTest() {
        clip = std::make_shared<AudioClip>();
        clip->Path = "Sounds/shot";
        clip->Length = 0.5f;
        source = Make("Speaker")->AddComponent<AudioSource>();
        source->Clip = clip;
    }
    std::shared_ptr<AudioClip> clip;
    AudioSource* source;
};

TEST_F(AudioSourceTest, ANonLoopingClipStopsByItselfAndALoopingOneWraps) {
    source->Play();
    StepSeconds(0.3);
    EXPECT_TRUE(source->IsPlaying());
    // 0.6 s in all, past the end of the clip; the clock then reads 0 again.
    StepSeconds(0.3);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Time(), 0.0f);

    source->Loop = true;
    source->Play();
    StepSeconds(1.2);
    EXPECT_TRUE(source->IsPlaying());
    // 1.2 s is two full rounds and about 0.2 s of a third.
    EXPECT_LT(source->Time(), 0.5f);
}

TEST_F(AudioSourceTest, PauseHoldsTheClockAndUnPauseGoesOn) {
    source->Pitch = 2.0f; // twice as fast: 0.25 s of play
    source->Play();
    Step(6); // 0.1 s -> 0.2 s into the clip
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    float held = source->Time();
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(source->Time(), held);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    // 0.3 s of the clip is left, which takes 0.15 s at double pitch, so 0.2 s is enough to finish
    // it.
    StepSeconds(0.2);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlays) {
    source->Clip = nullptr;
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    source->UnPause(); // not paused: no effect
    EXPECT_FALSE(source->IsPlaying());
}

// Writes down the calls a source makes, in order, and leaves the rest to the silent back end.
class RecordingBackend : public engine::SilentAudioBackend {
public:
    void Play(AudioSource&) override { calls.push_back("play"); }
    void Pause(AudioSource&) override { calls.push_back("pause"); }
    void UnPause(AudioSource&) override { calls.push_back("unpause"); }
    void Stop(AudioSource&) override { calls.push_back("stop"); }
    std::vector<std::string> calls;
};

TEST_F(AudioSourceTest, TheBackEndHearsEachChangeOnceAndDisablingStops) {
    RecordingBackend backend;
    engine::Audio::SetBackend(&backend);
    source->Play();
    source->Pause();
    // Already paused, so this must not reach the back end.
    source->Pause();
    source->UnPause();
    source->SetEnabled(false);
    // Disabling has already stopped the source, so the list holds one "stop", not two.
    source->Stop();
    // The back end is a local object, while the source lives on in the fixture. It must be taken
    // out before it goes out of scope.
    engine::Audio::SetBackend(nullptr);
    EXPECT_EQ(backend.calls, (std::vector<std::string>{"play", "pause", "unpause", "stop"}));
}

TEST_F(AudioSourceTest, ContentLoadsTheClipByPathAndPlaysOnAwake) {
    dmtest::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Sounds");
    std::ofstream(dir.Path() / "Sounds/groan.wav", std::ios::binary) << Wav(0.75f);
    engine::Resources::SetRoot(dir.Path());
    // The path has no extension; the loader finds groan.wav by itself.
    auto loaded = engine::Resources::Load<AudioClip>("Sounds/groan");
    ASSERT_TRUE(loaded);
    EXPECT_NEAR(loaded->Length, 0.75f, 1e-4f);
    EXPECT_EQ(engine::Resources::Load<AudioClip>("Sounds/missing"), nullptr);

    auto doc = nlohmann::json::parse(R"({"objects": [{"name": "Zombie", "components": [
        {"type": "AudioSource", "Clip": "Sounds/groan", "Loop": true, "Volume": 0.5}]}]})");
    auto roots = engine::ContentLoader::LoadScene(W(), W().CreateScene("Test"), doc, "test.scene.json");
    ASSERT_EQ(roots.size(), 1u);
    auto* s = roots[0]->GetComponent<AudioSource>();
    ASSERT_TRUE(s && s->Clip);
    EXPECT_EQ(s->Clip->Path, "Sounds/groan");
    EXPECT_TRUE(s->Loop);
    EXPECT_TRUE(s->IsPlaying()); // PlayOnAwake by default
    engine::Resources::SetRoot(DM_CONTENT_DIR);
}

// A sound that content names but the folder lacks, or holds broken, is one line in the log
// however often it loads or plays, and silence.
TEST_F(AudioSourceTest, AMissingOrBrokenSoundFileIsReportedOnceAndPlaysAsSilence) {
    dmtest::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Sounds");
    std::ofstream(dir.Path() / "Sounds/broken.wav", std::ios::binary) << "RIFF....not a wave";
    engine::Resources::SetRoot(dir.Path());
    dmtest::RecordingAudio audio;
    for (const char* path : {"Sounds/gone", "Sounds/broken"}) {
        SCOPED_TRACE(path);
        // Cleared for each path, so that the count below covers this path's loads and plays alone.
        engine::Log::ClearRecent();
        auto doc = nlohmann::json::parse(std::string(R"({"objects": [{"name": "Zombie", "components": [
            {"type": "AudioSource", "Clip": ")") +
                                         path + R"(", "PlayOnAwake": false}]}]})");
        std::vector<AudioSource*> sources;
        // Three scenes name the same file and each source is played twice, yet one log line is
        // expected.
        for (int i = 0; i < 3; ++i) {
            auto roots = engine::ContentLoader::LoadScene(W(), W().CreateScene("Test"), doc, "test.scene.json");
            ASSERT_EQ(roots.size(), 1u);
            sources.push_back(roots[0]->GetComponent<AudioSource>());
        }
        for (auto* s : sources) {
            ASSERT_TRUE(s->Clip);
            EXPECT_TRUE(s->Clip->Missing);
            s->Play();
            s->Play();
            EXPECT_FALSE(s->IsPlaying());
        }
        // Compares pointers: a further load must return the very clip the sources hold, even
        // though its file is missing or broken.
        EXPECT_EQ(AudioClip::Load(path), sources[0]->Clip) << "loaded once and shared";
        EXPECT_EQ(engine::Log::Count(path), 1u);
    }
    EXPECT_TRUE(audio.starts.empty());
    // Drops the clips cached as missing, so that a later test does not get them in place of its
    // own files.
    AudioClip::ClearCache();
    engine::Resources::SetRoot(DM_CONTENT_DIR);
}

} // namespace
