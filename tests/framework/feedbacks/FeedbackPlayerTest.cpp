/*
 * Exercises FeedbackPlayer from outside: it builds small scenes in code or from JSON, plays a
 * sequence, lets frames pass and looks at what the items left behind. Most timing tests go through
 * Counting, which pairs a player with a CountingFeedback that records the plays reaching it. The
 * sound tests instead look at the AudioSource that a SoundFeedback last used. Time moves forward
 * through Step and StepSeconds, so a play and a check with neither between them happen at the same
 * moment. The fixture fixes the content root and the random seed before a test body runs.
 */
#include "framework/events/GameEvent.h"
#include "framework/feedbacks/FeedbackPlayer.h"
#include "framework/feedbacks/Feedbacks.h"
#include "framework/sound/SoundManager.h"
#include "support/TestWorld.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"
#include "engine/random/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ContentLoader.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using framework::FeedbackItem;
using framework::FeedbackPlayer;

// A feedback kind of the test's own, written as the game writes its items.
class CountingFeedback : public FeedbackItem {
public:
    // One call that got through to the item, after the player and the base class had dealt with
    // delay, chance and cooldown.
    struct Play {
        glm::vec3 Position;
        float Intensity;
        // Read from the same clock the tests read before they call the player, so the difference
        // is the delay that really passed.
        double At;
    };
    std::vector<Play> Plays;
    // Stays null until Initialization runs, then holds the owner that was passed in, which need
    // not be the object the item sits on.
    engine::GameObject* InitializedFor = nullptr;
    int Stops = 0;

    void Initialization(engine::GameObject& owner) override {
        // The base version still runs, so the override adds a record without replacing the normal
        // set-up.
        FeedbackItem::Initialization(owner);
        InitializedFor = &owner;
    }

protected:
    void CustomPlayFeedback(const glm::vec3& position, float intensity) override {
        Plays.push_back({position, intensity, engine::Time::Seconds()});
    }
    void CustomStopFeedback() override { ++Stops; }
};

// Keeps the names of game events in the order they are delivered. The bus is given a raw pointer
// to this object, so the destructor has to take it off again; a log is best a local variable whose
// scope covers the events a test wants to count.
struct EventLog : engine::EventListener<framework::GameEvent> {
    std::vector<std::string> Names;
    EventLog() { engine::EventBus::AddListener<framework::GameEvent>(this); }
    ~EventLog() override { engine::EventBus::RemoveListener<framework::GameEvent>(this); }
    void OnEvent(const framework::GameEvent& e) override { Names.push_back(e.EventName); }
};

// Content root and random state are shared by the whole process. The old root is saved in the
// initialiser list, before the body replaces it, and the destructor puts it back for whatever test
// runs next.
class FeedbackPlayerTest : public dmtest::WorldTest {
protected:
    FeedbackPlayerTest() : _savedRoot(engine::Resources::Root()) {
        engine::Resources::SetRoot(DM_CONTENT_DIR);
        auto& scene = W().CreateScene("Feedbacks");
        W().SetActiveScene(&scene);
        // A fixed seed makes the chance, pitch, volume and clip draws the same on each run, so the
        // range checks below cannot fail now and then.
        engine::Random::InitState(7);
    }
    ~FeedbackPlayerTest() override { engine::Resources::SetRoot(_savedRoot); }

    void Load(const char* json) {
        engine::ContentLoader::LoadScene(W(), *W().ActiveScene(), nlohmann::json::parse(json), "feedbacks.scene.json");
    }
    // A player with one counting item, run through a frame so it has started.
    std::pair<FeedbackPlayer*, CountingFeedback*> Counting(float delay = 0, float chance = 100, float cooldown = 0) {
        // The defaults describe an item that plays at once, each time, with no pause between
        // plays. A test passes just the value it is about.
        auto* o = Make("Sequence");
        auto* player = o->AddComponent<FeedbackPlayer>();
        auto* item = o->AddComponent<CountingFeedback>();
        item->InitialDelay = delay;
        item->Chance = chance;
        item->Cooldown = cooldown;
        Step();
        return {player, item};
    }

    std::filesystem::path _savedRoot;
};

TEST_F(FeedbackPlayerTest, ASequenceFromContentPlaysEachKindOfItem) {
    // Gun carries five items beside its player, and several of them name objects that come later
    // in the document, so references have to work whatever the order. Flash starts inactive and
    // Sparks does not play on awake: whatever is seen of them afterwards was caused by the
    // sequence.
    Load(R"({"objects": [
      {"name": "Gun", "components": [
        {"type": "FeedbackPlayer"},
        {"type": "GameEventFeedback", "EventName": "Shot"},
        {"type": "SetActiveFeedback", "TargetObject": "Gun/Flash", "OnPlay": "Activate", "OnStop": "Deactivate"},
        {"type": "ParticlesFeedback", "Particles": "Sparks", "Mode": "Emit", "EmitCount": 4, "MoveToPosition": true},
        {"type": "AnimatorTriggerFeedback", "BoundAnimator": "Body", "TriggerName": "Walk"},
        {"type": "CallFeedback", "Calls": [{"target": "Horn", "type": "FeedbackPlayer", "method": "PlayFeedbacks"}]}],
       "children": [{"name": "Flash", "active": false}]},
      {"name": "Horn", "components": [{"type": "FeedbackPlayer"}, {"type": "GameEventFeedback", "EventName": "Honk"}]},
      {"name": "Sparks", "components": [{"type": "ParticleSystem", "PlayOnAwake": false, "Loop": false}]},
      {"name": "Body", "components": [
        {"type": "ModelRenderer", "Model": "Models/Zombie"},
        {"type": "Animator", "Controller": "Animators/Zombie"}]}
    ]})");
    Step();
    auto* gun = W().FindObject("Gun");
    auto* player = gun->GetComponent<FeedbackPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Items().size(), 5u);
    auto* flash = W().FindByPath("Gun/Flash");
    auto* sparks = W().FindObject("Sparks")->GetComponent<engine::ParticleSystem>();
    auto* animator = W().FindObject("Body")->GetComponent<engine::Animator>();
    // Without a controller the trigger check further down would fail for a reason that has nothing
    // to do with the feedback.
    ASSERT_NE(animator->GetController(), nullptr);
    // Made after loading and the first frame, so that it holds just the events of the play below.
    EventLog events;

    // The intensity of 2 is there to show up in the particle count: EmitCount 4 times 2 gives 8.
    player->PlayFeedbacks({3, 0, 4}, 2.0f);

    // Shot comes first because its item stands before the call item in the component list. Honk is
    // already there without a Step, so the horn's player runs inside the gun's own call.
    EXPECT_EQ(events.Names, (std::vector<std::string>{"Shot", "Honk"})) << "the call item plays the horn's player";
    EXPECT_TRUE(flash->ActiveSelf());
    EXPECT_EQ(sparks->ParticleCount(), 8); // the count times the intensity
    EXPECT_EQ(sparks->GetTransform().Position(), glm::vec3(3, 0, 4));
    EXPECT_TRUE(animator->IsTriggerSet("Walk"));
    EXPECT_TRUE(player->IsPlaying()); // the sparks still fly

    player->StopFeedbacks();
    // Deactivate is the item's OnStop action, so the flash goes out through StopFeedbacks and not
    // through time passing.
    EXPECT_FALSE(flash->ActiveSelf());
}

TEST_F(FeedbackPlayerTest, SoundItemsPlayThroughTheSoundManagerWithinTheirRanges) {
    auto clip = std::make_shared<engine::AudioClip>();
    // No time passes in this test, so a clip of one second is certain to be still playing when the
    // last source is checked.
    clip->Length = 1.0f;
    auto* o = Make("Hit");
    auto* player = o->AddComponent<FeedbackPlayer>();
    auto* sound = o->AddComponent<framework::SoundFeedback>();
    sound->Clip = clip;
    sound->MinVolume = 0.4f;
    sound->MaxVolume = 0.5f;
    sound->MinPitch = 0.9f;
    sound->MaxPitch = 1.1f;
    sound->Track = framework::SoundTrack::UI;
    // One play could land inside the ranges by luck; twenty draws make a wrong range likely to
    // show.
    for (int i = 0; i < 20; ++i) {
        player->PlayFeedbacks({1, 2, 3}, 0.5f);
        auto* s = sound->LastSource();
        ASSERT_NE(s, nullptr);
        // Volume is the drawn value times the intensity: 0.4 * 0.5 = 0.2 at the bottom and 0.5 *
        // 0.5 = 0.25 at the top. The small margin allows for float rounding. Pitch is checked
        // against its own range, unscaled by intensity.
        EXPECT_GE(s->Volume, 0.2f - 1e-6f);
        EXPECT_LE(s->Volume, 0.25f + 1e-6f);
        EXPECT_GE(s->Pitch, 0.9f);
        EXPECT_LE(s->Pitch, 1.1f);
        EXPECT_EQ(framework::SoundManager::TrackOf(*s), framework::SoundTrack::UI);
        EXPECT_EQ(s->GetTransform().Position(), glm::vec3(1, 2, 3));
    }
    // Held before the stop, so that the check afterwards is on the very source that was playing.
    auto* last = sound->LastSource();
    EXPECT_TRUE(player->IsPlaying());
    player->StopFeedbacks();
    EXPECT_FALSE(last->IsPlaying());
    EXPECT_FALSE(player->IsPlaying());
}

// The pooled source lives in the persistent scene: a loop must end with the object that
// started it, a one-shot may ring on (a zombie's death cry as it is parked).
TEST_F(FeedbackPlayerTest, ALoopingSoundEndsWithItsObjectAndAOneShotRingsOn) {
    struct Case {
        const char* name;
        bool loop;
        bool destroy; // or only switch the object off
        bool playsOn;
    };
    const Case cases[] = {
        {"loop switched off", true, false, false},
        {"loop destroyed", true, true, false},
        {"one-shot switched off", false, false, true},
        {"one-shot destroyed", false, true, true},
    };
    auto clip = std::make_shared<engine::AudioClip>();
    // Longer than the single frame stepped below, so a one-shot that has gone silent was cut off
    // and did not simply finish.
    clip->Length = 2.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* o = Make("Engine");
        auto* player = o->AddComponent<FeedbackPlayer>();
        auto* sound = o->AddComponent<framework::SoundFeedback>();
        sound->Clip = clip;
        sound->Loop = c.loop;
        player->PlayFeedbacks();
        if (c.loop) player->PlayFeedbacks(); // a second play does not leave the first loop behind
        // Fetched while the component still exists. The source belongs to the pool, so it can be
        // asked about after the object that started it has gone.
        engine::AudioSource* source = sound->LastSource();
        ASSERT_NE(source, nullptr);
        if (c.destroy) W().Destroy(o);
        else o->SetActive(false);
        // The frame lets a destroyed object really go before the source is looked at.
        Step();
        EXPECT_EQ(source->IsPlaying(), c.playsOn);
        // LastSource knows just the latest play. The count over the whole pool is what shows that
        // the first of the two loops has ended as well.
        EXPECT_EQ(W().GetService<framework::SoundPool>()->PlayingCount(), c.playsOn ? 1 : 0);
        // The pool is shared by the cases. A one-shot left ringing from the third case would make
        // the fourth count 2 where it expects 1.
        framework::SoundManager::StopAllSounds();
    }
}

TEST_F(FeedbackPlayerTest, ASoundWithSeveralClipsDrawsOneEachPlay) {
    auto* o = Make("Groan");
    auto* player = o->AddComponent<FeedbackPlayer>();
    auto* sound = o->AddComponent<framework::SoundFeedback>();
    for (const char* name : {"a", "b", "c"}) {
        auto clip = std::make_shared<engine::AudioClip>();
        // The path is what tells the clips apart when they are collected below.
        clip->Path = name;
        clip->Length = 0.01f;
        sound->Clips.push_back(clip);
    }
    std::set<std::string> heard;
    // With three equally likely clips, a given one is missed by all forty draws with a chance of
    // (2/3)^40, about one in ten million.
    for (int i = 0; i < 40; ++i) {
        player->PlayFeedbacks();
        ASSERT_NE(sound->LastSource(), nullptr);
        heard.insert(sound->LastSource()->Clip->Path);
        Step();
    }
    EXPECT_EQ(heard, (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(FeedbackPlayerTest, ADelayedItemRunsOnceItsDelayHasPassedAndStopCancelsIt) {
    auto [player, item] = Counting(0.5f);
    double start = engine::Time::Seconds();
    player->PlayFeedbacks({1, 0, 0}, 3.0f);
    // The player counts as playing while an item waits, although nothing has run yet.
    EXPECT_TRUE(item->Plays.empty());
    EXPECT_TRUE(player->IsPlaying());
    StepSeconds(0.4);
    EXPECT_TRUE(item->Plays.empty());
    // 0.4 s was still short of the 0.5 s delay; this brings the total to 0.55 s, just past it.
    StepSeconds(0.15);
    ASSERT_EQ(item->Plays.size(), 1u);
    EXPECT_GE(item->Plays[0].At - start, 0.5);
    // Position and intensity are those of the original call, kept through the wait.
    EXPECT_EQ(item->Plays[0].Position, glm::vec3(1, 0, 0));
    EXPECT_EQ(item->Plays[0].Intensity, 3.0f);
    EXPECT_FALSE(player->IsPlaying());

    player->PlayFeedbacks();
    player->StopFeedbacks();
    // Twice the delay, so a play that had survived the stop would have run by now.
    StepSeconds(1.0);
    EXPECT_EQ(item->Plays.size(), 1u);
}

// The bounds are inclusive. They leave room for the spread of random draws except at 0 and 100,
// where the count must be exact.
struct ChanceCase {
    float chance;
    int minPlays, maxPlays; // of 1000
};

class FeedbackChanceTest : public FeedbackPlayerTest, public ::testing::WithParamInterface<ChanceCase> {};

TEST_P(FeedbackChanceTest, AnItemPlaysWithItsChance) {
    auto [player, item] = Counting(0, GetParam().chance);
    // No frames pass between the plays. With the default cooldown of 0 they all get as far as the
    // chance draw.
    for (int i = 0; i < 1000; ++i) player->PlayFeedbacks();
    EXPECT_GE(static_cast<int>(item->Plays.size()), GetParam().minPlays);
    EXPECT_LE(static_cast<int>(item->Plays.size()), GetParam().maxPlays);
}

// At 25 percent, 250 plays are expected with a standard deviation of about 14, so 200 to 300 is
// more than three deviations either way. At 50 percent it is 500 with about 16, and the range is
// 440 to 560.
INSTANTIATE_TEST_SUITE_P(Chances, FeedbackChanceTest,
                         ::testing::Values(ChanceCase{0, 0, 0}, ChanceCase{25, 200, 300}, ChanceCase{50, 440, 560},
                                           ChanceCase{100, 1000, 1000}));

TEST_F(FeedbackPlayerTest, PlaysDuringTheCooldownAreIgnored) {
    auto [player, item] = Counting(0, 100, 1.0f);
    player->PlayFeedbacks();
    StepSeconds(0.5);
    player->PlayFeedbacks();
    EXPECT_EQ(item->Plays.size(), 1u);
    // Now 1.05 s after the first play but just 0.55 s after the refused one. That this play is
    // accepted shows that a refused play does not start the cooldown again.
    StepSeconds(0.55);
    player->PlayFeedbacks();
    EXPECT_EQ(item->Plays.size(), 2u);
}

TEST_F(FeedbackPlayerTest, APlayerOwnsTheItemsOfItsObjectAndOfChildrenWithoutAPlayer) {
    auto* root = Make("Character");
    auto* player = root->AddComponent<FeedbackPlayer>();
    auto* own = root->AddComponent<CountingFeedback>();
    auto* part = Make("Part", root);
    auto* child = part->AddComponent<CountingFeedback>();
    auto* reload = Make("ReloadFeedback", root);
    auto* reloadPlayer = reload->AddComponent<FeedbackPlayer>();
    auto* reloadItem = reload->AddComponent<CountingFeedback>();
    auto* owner = Make("Owner");
    // Called by hand, before any frame, with an object that is neither the player's nor an item's,
    // so that InitializedFor shows which owner was handed on.
    player->Initialization(owner);

    // The order counts: the player's own item first, then the child's. ReloadFeedback has a player
    // of its own, so its item is left out here although it is a child too.
    EXPECT_EQ(player->Items(), (std::vector<FeedbackItem*>{own, child}));
    EXPECT_EQ(own->InitializedFor, owner);
    player->PlayFeedbacks();
    EXPECT_EQ(own->Plays.size(), 1u);
    EXPECT_EQ(child->Plays.size(), 1u);
    EXPECT_TRUE(reloadItem->Plays.empty());
    reloadPlayer->PlayFeedbacks(); // initialises itself on first play
    EXPECT_EQ(reloadItem->InitializedFor, reload);
    EXPECT_EQ(reloadItem->Plays.size(), 1u);

    // An item that goes away leaves the sequence.
    W().Destroy(part);
    // After this frame part and child point to destroyed objects and must not be used again.
    Step();
    EXPECT_EQ(player->Items(), (std::vector<FeedbackItem*>{own}));
    player->PlayFeedbacks();
    EXPECT_EQ(own->Plays.size(), 2u);
}

TEST_F(FeedbackPlayerTest, SwitchedOffItemsAndBusyPlayersThatRefuseOverlapDoNothing) {
    auto [player, item] = Counting(0.5f);
    item->SetEnabled(false);
    player->PlayFeedbacks();
    EXPECT_FALSE(player->IsPlaying());
    item->SetEnabled(true);

    player->CanPlayWhileAlreadyPlaying = false;
    player->PlayFeedbacks();
    StepSeconds(0.25);
    player->PlayFeedbacks(); // still waiting for the first: refused
    // 1.25 s after the first play. Had the second been accepted it would have run at 0.75 s and
    // made the count 2.
    StepSeconds(1.0);
    EXPECT_EQ(item->Plays.size(), 1u);

    // Switching the object off drops a pending play.
    player->PlayFeedbacks();
    // Off and on again without a frame between them. The wait is dropped at the switch, so
    // switching back on does not bring it back.
    player->Owner().SetActive(false);
    player->Owner().SetActive(true);
    StepSeconds(1.0);
    EXPECT_EQ(item->Plays.size(), 1u);
}

} // namespace
