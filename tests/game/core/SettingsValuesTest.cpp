// The settings screen's stored values as the next start reads them: good ones kept, ones out of
// range clamped and ones that are no number (or no language the game has) defaulted, each with
// one warning; the setters clamp and store, and the volumes reach the mixer's tracks.
#include "GameCoreFixture.h"

#include "engine/render/RenderSettings.h"
#include "framework/sound/SoundManager.h"

#include <functional>
#include <variant>

namespace gamecore_test {
namespace {

using engine::Log;

class SettingsValues : public GameCoreTest {};

// Every row runs the same path: write one raw value into the store, load it with Init, then
// compare what the getter returns and how often the log names the key.
TEST_F(SettingsValues, StoredValuesAreKeptClampedOrDefaultedWithOneWarningEach) {
    using Stored = std::variant<int, std::string>;
    // Numbers past a limit move to the nearest one: 250 becomes 100, -5 becomes 0 and "9.5"
    // becomes 3.0. Text that is no number gives the default, so "loud" reads as 70 and "nan" as
    // 1.0. A cap of 45 comes back as 30 and 144 as 60.
    struct Case {
        const char* key;
        // The held type picks SetInt or SetString below, which is how a number's key can be given
        // text such as "loud".
        Stored stored;
        std::function<std::string()> read;
        // Results are compared as text, so int, float and string options fit one table. Floats
        // pass through std::to_string on both sides, which makes "1.30" match 1.3f.
        std::string expected;
        bool warns;
    } cases[] = {
        {"MusicVolume", 40, [] { return std::to_string(GameOptions::MusicVolume()); }, "40", false},
        {"MusicVolume", 250, [] { return std::to_string(GameOptions::MusicVolume()); }, "100", true},
        {"MusicVolume", std::string("loud"), [] { return std::to_string(GameOptions::MusicVolume()); }, "70", true},
        {"EffectsVolume", -5, [] { return std::to_string(GameOptions::EffectsVolume()); }, "0", true},
        {"AimSensitivity", std::string("1.30"), [] { return std::to_string(GameOptions::AimSensitivity()); },
         std::to_string(1.3f), false},
        {"AimSensitivity", std::string("9.5"), [] { return std::to_string(GameOptions::AimSensitivity()); },
         std::to_string(3.0f), true},
        {"AimSensitivity", std::string("nan"), [] { return std::to_string(GameOptions::AimSensitivity()); },
         std::to_string(1.0f), true},
        {"AimInvert", 1, [] { return std::to_string(GameOptions::AimInvert()); }, "1", false},
        {"AimHelp", 0, [] { return std::to_string(GameOptions::AimHelp()); }, "0", false},
        {"FrameRateCap", 30, [] { return std::to_string(GameOptions::FrameRateCap()); }, "30", false},
        {"FrameRateCap", 45, [] { return std::to_string(GameOptions::FrameRateCap()); }, "30", true},
        {"FrameRateCap", 144, [] { return std::to_string(GameOptions::FrameRateCap()); }, "60", true},
        {"Language", std::string("en"), [] { return GameOptions::Language(); }, "en", false},
        {"Language", std::string("xx"), [] { return GameOptions::Language(); }, "en", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " +
                     (std::holds_alternative<int>(c.stored) ? std::to_string(std::get<int>(c.stored))
                                                            : std::get<std::string>(c.stored)));
        // Statics and store are both emptied before each row, since several rows write the same
        // key and would otherwise see the value left by the one before.
        GameOptions::ResetStatics();
        Prefs().DeleteAll();
        if (auto* n = std::get_if<int>(&c.stored)) Prefs().SetInt(c.key, *n);
        else Prefs().SetString(c.key, std::get<std::string>(c.stored));
        // Cleared after the write and just before Init, so the count below covers only what
        // loading and reading this value logged.
        Log::ClearRecent();
        GameOptions::Init();
        EXPECT_EQ(c.read(), c.expected);
        // The key is part of the searched text, so a warning about another option is not counted,
        // and a second one for this key fails the row.
        EXPECT_EQ(Log::Count(std::string("[settings]</color> ") + c.key), c.warns ? 1u : 0u);
    }
}

TEST_F(SettingsValues, ChangesAreStoredClampedAndReachTheTracksAndTheFrameRate) {
    using framework::SoundManager;
    using framework::SoundTrack;
    GameOptions::Init();
    GameOptions::SetMusicVolume(130);
    EXPECT_EQ(GameOptions::MusicVolume(), 100);
    EXPECT_EQ(Prefs().GetInt("MusicVolume"), 100);
    GameOptions::SetMusicVolume(30);
    GameOptions::SetEffectsVolume(50);
    // Percentages become factors from 0 to 1: 30 gives 0.3. The one effects volume of 50 drives
    // both the Sfx and the UI track.
    EXPECT_FLOAT_EQ(SoundManager::Volume(SoundTrack::Music), 0.3f);
    EXPECT_FLOAT_EQ(SoundManager::Volume(SoundTrack::Sfx), 0.5f);
    EXPECT_FLOAT_EQ(SoundManager::Volume(SoundTrack::UI), 0.5f);
    GameOptions::SetSound(false);
    EXPECT_EQ(SoundManager::Volume(SoundTrack::Master), 0.0f) << "the switch still mutes everything";
    EXPECT_EQ(GameOptions::EffectsVolume(), 50) << "and forgets no volume";

    // Two decimals are kept: 1.234 becomes 1.23 both in memory and in the stored text, the same
    // form in which the table above loads "1.30".
    GameOptions::SetAimSensitivity(1.234f);
    EXPECT_FLOAT_EQ(GameOptions::AimSensitivity(), 1.23f);
    EXPECT_EQ(Prefs().GetString("AimSensitivity"), "1.23");
    GameOptions::SetAimSensitivity(0.01f);
    EXPECT_FLOAT_EQ(GameOptions::AimSensitivity(), GameOptions::AIM_SENSITIVITY_MIN);

    GameOptions::SetFrameRateCap(30);
    EXPECT_EQ(engine::RenderSettings::TargetFrameRate, 30);
    EXPECT_EQ(Prefs().GetInt("FrameRateCap"), 30);
    GameOptions::SetLanguage("zz");
    EXPECT_EQ(GameOptions::Language(), "en");
}

} // namespace
} // namespace gamecore_test
