/*
 * Plays the character choice scene from its real JSON content by pressing buttons, stepping time
 * and looking at positions, animation states, preferences and the log. The constructor records
 * where both characters and the chosen spot are before anything moves, and later checks measure
 * against those points. A choice makes the characters walk, NextButton starts the run, and the end
 * of the run stores the choice and asks for the level. The checks depend on the time stepped
 * before them, so changing one wait shifts the later ones.
 */
#include "MenuFixture.h"

#include "engine/animation/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/ConstantVelocity.h"
#include "game/ui/UISelectCharacter.h"

#include <fstream>

namespace menutest {
namespace {

using engine::Log;

// The real character scene, loaded into the test's world.
class CharacterSceneTest : public MenuFixture {
protected:
    CharacterSceneTest() {
        Start();
        std::ifstream in(std::string(DM_CONTENT_DIR) + "/scenes/character.scene.json");
        auto doc = nlohmann::json::parse(in);
        engine::ContentLoader::LoadScene(W(), W().CreateScene("character"), doc, "character.scene.json");
        select = W().FindByPath("Scene_character")->GetComponent<UISelectCharacter>();
        // The homes are read after one frame and before any press, because a choice moves the
        // characters away from them.
        Step();
        manHome = Position("Man");
        girlHome = Position("Girl");
        spot = Position("Selected");
    }
    glm::vec3 Position(const char* path) { return W().FindByPath(path)->GetTransform().Position(); }
    // Presses the first component that implements IPressable and returns its answer. An object
    // without one fails the test by path, so it can't pass for a button that refused. The path
    // must name an object in the scene.
    bool PressAt(const std::string& path) {
        for (auto& c : W().FindByPath(path)->Components())
            if (auto* p = dynamic_cast<engine::IPressable*>(c.get())) return p->Press();
        ADD_FAILURE() << path;
        return false;
    }
    bool Button(const char* name) { return PressAt(std::string("Canvas/CharacterPanel/") + name); }
    std::string State(const char* path) {
        return W().FindByPath(path)->GetComponentInChildren<engine::Animator>()->CurrentStateName();
    }
    static void ExpectNear(glm::vec3 a, glm::vec3 b, const char* what) {
        EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-3f) << what;
    }

    UISelectCharacter* select = nullptr;
    glm::vec3 manHome, girlHome, spot;
};

TEST_F(CharacterSceneTest, NothingGoesOnBeforeAChoice) {
    EXPECT_FALSE(Button("NextButton"));
    EXPECT_FALSE(PressAt("Canvas/MapPanel/PlayButton")) << "the second panel starts hidden";
    EXPECT_FALSE(W().FindByPath("Creatures")->ActiveInHierarchy());
    // The qualified call reads Component's own Enabled, even if the derived type declares another.
    EXPECT_FALSE(select->VMapCinema->engine::Component::Enabled());
    EXPECT_FALSE(select->VMapCam->engine::Component::Enabled());
    EXPECT_EQ(select->Map->Alpha, 0.0f);
    EXPECT_TRUE(Log::Contains("Fog: None"));
    EXPECT_FALSE(Prefs().HasKey("Character"));
}

TEST_F(CharacterSceneTest, SwitchingMovesBothAtOnce) {
    ASSERT_TRUE(Button("GirlButton"));
    EXPECT_FALSE(Button("GirlButton")) << "choosing the same one again";
    // One walk fits in 0.85 s. The walk back is split into 0.4 and 0.45 s, so that both characters
    // can be caught between their ends.
    StepSeconds(0.85);
    ExpectNear(Position("Girl"), spot, "girl at the spot");
    ExpectNear(Position("Man"), manHome, "man at home");

    const size_t taps = Taps();
    ASSERT_TRUE(Button("ManButton"));
    EXPECT_EQ(Taps(), taps + 1);
    StepSeconds(0.4);
    EXPECT_GT(glm::distance(Position("Girl"), spot), 0.1f);
    EXPECT_GT(glm::distance(Position("Man"), manHome), 0.1f) << "both walk at the same time";
    StepSeconds(0.45);
    ExpectNear(Position("Man"), spot, "man at the spot");
    ExpectNear(Position("Girl"), girlHome, "girl back home");
    EXPECT_EQ(select->Choice(), "man");
}

TEST_F(CharacterSceneTest, GoingOnRunsTheChosenOneThenStoresTheChoiceAndLoadsTheLevel) {
    ASSERT_TRUE(Button("GirlButton"));
    StepSeconds(0.85);
    ASSERT_TRUE(Button("NextButton"));
    EXPECT_FALSE(Button("NextButton")) << "one go only";
    EXPECT_FALSE(select->Character->Interactable);
    EXPECT_TRUE(W().FindByPath("Creatures")->ActiveInHierarchy());
    EXPECT_TRUE(select->VMapCinema->IsActiveAndEnabled());
    StepSeconds(0.6);
    EXPECT_FALSE(W().FindByPath("Canvas/CharacterPanel")->ActiveInHierarchy());

    StepSeconds(0.5);
    EXPECT_EQ(State("Girl"), "Run");
    EXPECT_EQ(State("Man"), "Death");
    ASSERT_TRUE(W().FindByPath("Girl")->GetComponent<ConstantVelocity>());
    const glm::vec3 before = Position("Girl");
    StepSeconds(1.0);
    // The distance covered in one second is the velocity itself, so it can be compared with
    // RunSpeed directly.
    EXPECT_NEAR(glm::distance(Position("Girl") - before, select->RunSpeed), 0.0f, 0.1f);
    EXPECT_FALSE(Prefs().HasKey("Character")) << "stored only once the run is over";

    // About 2.1 s after NextButton nothing was stored yet; by 4.2 s the run is over.
    StepSeconds(2.1);
    EXPECT_EQ(Prefs().GetString("Character"), "girl");
    // The default of -1 is out of range, so a seed that was never stored fails the next check.
    const int seed = Prefs().GetInt("Seed", -1);
    EXPECT_GE(seed, 0);
    EXPECT_LT(seed, UISelectCharacter::SEED_LIMIT);
    EXPECT_TRUE(Log::Contains("Loading: level_start"));
}

TEST_F(CharacterSceneTest, LoadingTwiceStoresASecondSeedAndAsksAgain) {
    ASSERT_TRUE(Button("ManButton"));
    // Called directly, without NextButton, so there is no run to wait for.
    select->LoadNext();
    select->LoadNext();
    EXPECT_EQ(Prefs().GetString("Character"), "man");
    EXPECT_EQ(Log::Count("Loading: level_start"), 2u);
}

} // namespace
} // namespace menutest
