#include "engine/audio/AudioClip.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// The sounds the game ships, as tools/synth_sounds.py writes them, and the content that names them.
namespace {

namespace fs = std::filesystem;

const fs::path CONTENT = DM_CONTENT_DIR;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The samples of the data chunk as 16-bit values (8-bit ones scaled up); empty when there is none.
std::vector<int16_t> Samples(const std::string& bytes, int bits) {
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            size_t n = std::min<size_t>(size, bytes.size() - at - 8);
            const char* data = bytes.data() + at + 8;
            if (bits == 8) {
                std::vector<int16_t> out(n);
                for (size_t i = 0; i < n; ++i)
                    out[i] = static_cast<int16_t>((static_cast<int>(static_cast<uint8_t>(data[i])) - 128) * 256);
                return out;
            }
            std::vector<int16_t> out(n / 2);
            std::memcpy(out.data(), data, out.size() * 2);
            return out;
        }
        at += 8 + size + (size & 1u);
    }
    return {};
}

int BitsPerSample(const std::string& bytes) {
    uint16_t bits = 0;
    if (bytes.size() >= 36) std::memcpy(&bits, bytes.data() + 34, 2);
    return bits;
}

void CollectSoundPaths(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        if (s.rfind("Sounds/", 0) == 0) out.insert(s);
    } else if (j.is_structured()) {
        for (const auto& e : j) CollectSoundPaths(e, out);
    }
}

TEST(SoundContentTest, EverySoundIsASmallCleanMonoClipOfItsDeclaredLength) {
    ASSERT_TRUE(fs::is_directory(CONTENT / "Sounds"));
    uintmax_t total = 0;
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(CONTENT / "Sounds")) {
        if (entry.path().extension() != ".wav") continue;
        SCOPED_TRACE(entry.path().string());
        ++count;
        total += entry.file_size();
        std::string bytes = Read(entry.path());
        engine::AudioClip clip;
        ASSERT_TRUE(engine::AudioClip::ReadWavHeader(bytes, clip));
        EXPECT_EQ(clip.Channels, 1);
        // Effects are short 16-bit clips; music and long loops half a minute of 8-bit at half the rate.
        bool long_ = clip.Length > 6.0f;
        int bits = BitsPerSample(bytes);
        EXPECT_EQ(clip.Frequency, long_ ? 11025 : 22050);
        EXPECT_EQ(bits, long_ ? 8 : 16);
        auto samples = Samples(bytes, bits);
        EXPECT_NEAR(clip.Length, samples.size() / static_cast<double>(clip.Frequency), 1e-3);
        EXPECT_GT(clip.Length, 0.03f);
        EXPECT_LT(clip.Length, long_ ? 40.0f : 6.0f);
        // Music lasts half a minute; the map's wind is a shorter bed under it.
        if (long_ && entry.path().stem() != "map_wind_loop") {
            EXPECT_GE(clip.Length, 30.0f) << "music loops last";
        }
        int peak = 0;
        for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << "next to silent";
        EXPECT_LT(peak, 32767) << "clipped";
        if (entry.path().stem().string().ends_with("_loop")) {
            // The seam of a loop is no bigger a step than the clip takes anywhere else.
            int steepest = 0;
            for (size_t i = 1; i < samples.size(); ++i)
                steepest = std::max(steepest, std::abs(samples[i] - samples[i - 1]));
            EXPECT_LE(std::abs(samples.back() - samples.front()), std::max(steepest, 256));
        } else {
            EXPECT_LT(std::abs(samples.front()), 200) << "starts with a click";
            EXPECT_LT(std::abs(samples.back()), 200) << "ends with a click";
        }
    }
    EXPECT_GT(count, 0);
    EXPECT_LT(total, 3u * 1024 * 1024);
}

// A misspelt path would only be one line in a log nobody reads: here it fails.
TEST(SoundContentTest, EverySoundTheContentNamesIsThere) {
    std::set<std::string> named;
    for (const auto& entry : fs::recursive_directory_iterator(CONTENT)) {
        if (entry.path().extension() != ".json") continue;
        auto doc = nlohmann::json::parse(Read(entry.path()), nullptr, false);
        if (!doc.is_discarded()) CollectSoundPaths(doc, named);
    }
    EXPECT_GE(named.size(), 20u);
    for (const auto& path : named) EXPECT_TRUE(fs::is_regular_file(CONTENT / (path + ".wav"))) << path;
}

} // namespace
