/*
 * Tests three small components that link the player to the rest of the game: haptic feedback
 * items, an object hidden when the player dies, and the choice of character for a level. Each test
 * builds the component on a bare object, triggers it through its usual entry point (a feedback
 * player, a level event or activation) and checks the visible result. The haptic cases read what
 * was played from a recording log instead of a device. The switches for the two haptic kinds are
 * static, which is why the fixture turns them back on after every test.
 */
#include "engine/haptics/Haptics.h"
#include "framework/events/LevelEvent.h"
#include "framework/feedbacks/FeedbackPlayer.h"
#include "framework/managers/LevelManager.h"
#include "game/core/GameOptions.h"
#include "game/player/HapticFeedback.h"
#include "game/player/OnPlayerDeathDisable.h"
#include "game/player/SetLevelManagerCharacter.h"
#include "../core/GameCoreFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using engine::HapticPreset;
using gamecore_test::GameCoreTest;

class PlayerHooksTest : public GameCoreTest {
protected:
    ~PlayerHooksTest() override {
        HapticFeedback::FeedbackTypeAuthorized = true;
        HapticFeedbackAction::FeedbackTypeAuthorized = true;
    }
};

// ---------------------------------------------------------------- haptic items

struct HapticCase {
    const char* name;
    bool action; // the HapticFeedbackAction kind
    bool vibrate;
    bool emphasis;
    // The switch of the kind under test; the next field is that of the kind not under test, which
    // must have no influence.
    bool authorizeThisKind;
    bool authorizeOtherKind;
    bool itemEnabled;
    // Empty when nothing may be played.
    std::optional<engine::RecordingHaptics::Played> expected;
};

class HapticItems : public PlayerHooksTest, public ::testing::WithParamInterface<HapticCase> {};

TEST_P(HapticItems, VibrateThroughTheGameSwitch) {
    const auto& c = GetParam();
    GameOptions::SetVibrate(c.vibrate);
    // Maps the switches from this and other to the two classes. For an action case,
    // authorizeThisKind goes to HapticFeedbackAction and authorizeOtherKind to HapticFeedback.
    HapticFeedback::FeedbackTypeAuthorized = c.action ? c.authorizeOtherKind : c.authorizeThisKind;
    HapticFeedbackAction::FeedbackTypeAuthorized = c.action ? c.authorizeThisKind : c.authorizeOtherKind;

    auto* o = Make("Shot");
    auto* player = o->AddComponent<framework::FeedbackPlayer>();
    // The cast gives both branches the common base pointer type, so the rest of the test handles
    // either kind alike.
    HapticFeedbackItem* item = c.action ? static_cast<HapticFeedbackItem*>(o->AddComponent<HapticFeedbackAction>())
                                        : o->AddComponent<HapticFeedback>();
    // Set in the emphasis cases too, where the played preset must still be None: emphasis replaces
    // the preset instead of adding to it.
    item->Type = HapticPreset::HeavyImpact;
    item->Emphasis = c.emphasis;
    item->SetEnabled(c.itemEnabled);
    player->PlayFeedbacks({1, 2, 3}, 0.25f); // position and intensity play no part

    if (!c.expected) {
        EXPECT_TRUE(haptics->Log.empty());
        return;
    }
    // Exactly one entry, so an item that played both its preset and a pulse would fail here.
    ASSERT_EQ(haptics->Log.size(), 1u);
    const auto& played = haptics->Log[0];
    EXPECT_EQ(played.Emphasis, c.expected->Emphasis);
    EXPECT_EQ(played.Preset, c.expected->Preset);
    EXPECT_FLOAT_EQ(played.Amplitude, c.expected->Amplitude);
    EXPECT_FLOAT_EQ(played.Frequency, c.expected->Frequency);
}

const engine::RecordingHaptics::Played HEAVY{false, HapticPreset::HeavyImpact, 0, 0};
const engine::RecordingHaptics::Played PULSE{true, HapticPreset::None, 0.01f, 0.1f};

// Each silent case switches off one thing: the game's vibration option, the kind's own switch or
// the item itself. OtherKindOffDoesNotMatter is the counterpart and must still play.
INSTANTIATE_TEST_SUITE_P(
    Cases, HapticItems,
    ::testing::Values(HapticCase{"Preset", false, true, false, true, true, true, HEAVY},
                      HapticCase{"ActionPreset", true, true, false, true, true, true, HEAVY},
                      HapticCase{"Emphasis", false, true, true, true, true, true, PULSE},
                      HapticCase{"ActionEmphasis", true, true, true, true, true, true, PULSE},
                      HapticCase{"VibrationOff", false, false, false, true, true, true, std::nullopt},
                      HapticCase{"VibrationOffEmphasis", true, false, true, true, true, true, std::nullopt},
                      HapticCase{"KindSwitchedOff", false, true, false, false, true, true, std::nullopt},
                      HapticCase{"ActionKindSwitchedOff", true, true, true, false, true, true, std::nullopt},
                      HapticCase{"OtherKindOffDoesNotMatter", false, true, false, true, false, true, HEAVY},
                      HapticCase{"ItemDisabled", true, true, false, true, true, false, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- hide on player death

TEST_F(PlayerHooksTest, PlayerDeathHidesTheObjectAndOtherEventsDoNot) {
    auto* shown = Make("Crosshair");
    shown->AddComponent<OnPlayerDeathDisable>();
    // Pause and GameOver go first, while the object is still shown; after PlayerDeath it would be
    // hidden and they could prove nothing.
    framework::LevelEvent::Trigger(framework::LevelEventType::Pause);
    framework::LevelEvent::Trigger(framework::LevelEventType::GameOver);
    EXPECT_TRUE(shown->ActiveSelf());
    framework::LevelEvent::Trigger(framework::LevelEventType::PlayerDeath);
    // Checked without stepping a frame, so the object is hidden while the event is being
    // delivered.
    EXPECT_FALSE(shown->ActiveSelf());
}

TEST_F(PlayerHooksTest, AnInactiveObjectHearsNoDeathAndStaysInactive) {
    auto* hidden = Make("Hint");
    hidden->AddComponent<OnPlayerDeathDisable>();
    hidden->SetActive(false);
    // Deactivating the object has removed its listener, so the death event below never reaches the
    // component.
    EXPECT_FALSE(engine::EventBus::HasListener<framework::LevelEvent>(hidden->GetComponent<OnPlayerDeathDisable>()));
    framework::LevelEvent::Trigger(framework::LevelEventType::PlayerDeath);
    EXPECT_FALSE(hidden->ActiveSelf());
}

// ---------------------------------------------------------------- character for the level

struct CharacterCase {
    const char* name;
    // Empty leaves the option untouched, which tests the choice made when no character was ever
    // picked.
    std::optional<std::string> stored;
    const char* expected;
};

class LevelCharacter : public PlayerHooksTest, public ::testing::WithParamInterface<CharacterCase> {};

TEST_P(LevelCharacter, GivesTheManagerOneTemplate) {
    const auto& c = GetParam();
    if (c.stored) GameOptions::SetCharacter(*c.stored);
    auto* managerObj = Make("LevelManager");
    managerObj->SetActive(false); // no spawning here
    auto* manager = managerObj->AddComponent<framework::LevelManager>();
    // Two entries, so the size of 1 checked below proves that the list is replaced, not extended
    // or edited in place.
    manager->PlayerPrefabs = {{"Player"}, {"PlayerBike"}};

    auto* picker = Make("Picker");
    picker->SetActive(false); // created once its fields are set, as content does
    auto* set = picker->AddComponent<SetLevelManagerCharacter>();
    set->LevelManager = manager;
    set->Man = {"Characters/Man"};
    set->Girl = {"Characters/Girl"};
    // Activation is what makes the choice, so the manager's list, the two templates and the stored
    // option all have to be set before it.
    picker->SetActive(true);

    ASSERT_EQ(manager->PlayerPrefabs.size(), 1u);
    EXPECT_EQ(manager->PlayerPrefabs[0].Path, c.expected);
}

// Only the exact id selects the girl. With a trailing space, "Girl " is a different string and
// falls back to the man, as does having nothing stored.
INSTANTIATE_TEST_SUITE_P(Cases, LevelCharacter,
                         ::testing::Values(CharacterCase{"Girl", GameOptions::GIRL, "Characters/Girl"},
                                           CharacterCase{"Man", std::string("man"), "Characters/Man"},
                                           CharacterCase{"OtherId", std::string("Girl "), "Characters/Man"},
                                           CharacterCase{"NoneStored", std::nullopt, "Characters/Man"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
