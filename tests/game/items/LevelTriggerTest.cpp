/*
 * Puts small trigger boxes into a world, moves tagged colliders into them and checks what follows:
 * a grenade, an upgrade offer, or a halted path walk. The last two tests call the bike and bunker
 * components directly and watch them turn and set the level result. Outcomes are read from object
 * state, from the static GameBase and GameOptions values, and from game events recorded by a
 * listener that lives as long as the fixture.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "framework/characters/Character.h"
#include "framework/events/GameEvent.h"
#include "game/core/GameBase.h"
#include "game/core/GameOptions.h"
#include "game/items/BikeEndAction.h"
#include "game/items/BombGasCan.h"
#include "game/items/OnBikeStandUp.h"
#include "game/items/OnBunkerOpen.h"
#include "game/items/SupplyPile.h"
#include "game/player/CharacterPathMovement.h"
#include "support/ContentWorldTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Keeps the name of each GameEvent raised during its lifetime. It joins the bus when constructed
// and leaves when destroyed, so the bus holds no pointer to a dead listener.
class Names : public engine::EventListener<framework::GameEvent> {
public:
    Names() { engine::EventBus::AddListener<framework::GameEvent>(this); }
    ~Names() override { engine::EventBus::RemoveListener<framework::GameEvent>(this); }
    void OnEvent(const framework::GameEvent& e) override { names.push_back(e.EventName); }
    int Count(const std::string& n) const { return static_cast<int>(std::count(names.begin(), names.end(), n)); }
    std::vector<std::string> names;
};

class LevelTriggerTest : public dmtest::ContentWorldTest {
protected:
    // The level result is static, so a level ended by an earlier test would otherwise still count
    // as finished here.
    LevelTriggerTest() { GameBase::ResetGame(); }
    // The destructor body runs before the members are destroyed, so events is still listening
    // while the world is torn down.
    ~LevelTriggerTest() override { world.reset(); }
    // The box is added and made a trigger before T, so T finds its collider ready when it is
    // created.
    template <class T> T* Place(glm::vec3 at) {
        auto* o = Make("Trigger");
        o->GetTransform().SetPosition(at);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->Size = {2, 2, 2};
        box->IsTrigger = true;
        return o->AddComponent<T>();
    }
    // A solid collider tagged as asked, moved into place a frame later.
    engine::GameObject* Visitor(const char* tag, glm::vec3 at) {
        auto* o = Make(tag);
        o->SetTag(tag);
        o->GetTransform().SetPosition(at);
        o->AddComponent<engine::SphereCollider>()->Radius = 0.4f;
        return o;
    }
    Names events;
};

TEST_F(LevelTriggerTest, AGasCanGivesOneGrenadeToThePlayerOnly) {
    auto* can = Place<BombGasCan>({0, 1, 0});
    can->Owner().GetComponent<engine::BoxCollider>()->IsTrigger = false; // content may forget; the can fixes it
    // Called by hand after the flag was cleared, so that the creation code meets a collider that
    // is not a trigger.
    can->OnCreate();
    // The grenade count is static and may start at any value, so the test compares against this
    // one.
    int grenades = GameOptions::LevelGrenades;
    Visitor("Untagged", {0, 1, 0});
    StepSeconds(0.1);
    EXPECT_TRUE(can->Owner().ActiveSelf());
    EXPECT_FALSE(can->Used());
    // Two player colliders in the same physics step.
    Visitor("Player", {0, 1, 0.3f});
    // Both spheres of radius 0.4 overlap the 2-unit box from the start. The can has to refuse the
    // second after accepting the first: the count rises by 1, not 2, with one event.
    Visitor("Player", {0, 1, -0.3f});
    StepSeconds(0.1);
    EXPECT_EQ(GameOptions::LevelGrenades, grenades + 1);
    EXPECT_EQ(events.Count("grenadeFound"), 1);
    EXPECT_FALSE(can->Owner().ActiveSelf());
}

TEST_F(LevelTriggerTest, ASupplyPileOpensOneOfferAndStays) {
    auto* pile = Place<SupplyPile>({0, 1, 0});
    auto* player = Visitor("Player", {0, 1, 0});
    StepSeconds(0.1);
    // Out and back in makes a second entry. The pile stays in the world but has switched its
    // collider off, so that entry raises no second offer.
    player->GetTransform().SetPosition({10, 1, 0});
    StepSeconds(0.1);
    player->GetTransform().SetPosition({0, 1, 0});
    StepSeconds(0.1);
    EXPECT_EQ(events.Count("upgradeOpens"), 1);
    EXPECT_TRUE(pile->Owner().ActiveSelf());
    EXPECT_FALSE(pile->Owner().GetComponent<engine::BoxCollider>()->Enabled());
}

TEST_F(LevelTriggerTest, TheEndPointStopsThePathWalkOfTheArrivingCharacter) {
    auto* end = Place<BikeEndAction>({0, 1, 0});
    auto* hero = Make("Hero");
    hero->GetTransform().SetPosition({10, 0, 0});
    hero->AddComponent<framework::Character>()->CharacterType = framework::CharacterTypes::Player;
    auto* walk = hero->AddComponent<CharacterPathMovement>();
    auto* other = Make("Other");
    other->GetTransform().SetPosition({30, 0, 0});
    other->AddComponent<framework::Character>();
    auto* otherWalk = other->AddComponent<CharacterPathMovement>();
    // The collider and the tag sit on a child, while Character and the path walk are on the
    // parent. The end point must therefore climb from the collider it touched to the character
    // that owns it.
    auto* body = Make("Body", hero);
    body->SetTag("Player");
    body->GetTransform().SetLocalPosition({0, 1, 0});
    body->AddComponent<engine::SphereCollider>()->Radius = 0.4f;
    Step();
    EXPECT_FALSE(walk->Wait);
    // Moving the parent carries the body along to {0, 1, 0}, the middle of the trigger.
    hero->GetTransform().SetPosition({0, 0, 0});
    StepSeconds(0.1);
    EXPECT_TRUE(end->Used());
    EXPECT_TRUE(walk->Wait);
    EXPECT_FALSE(otherWalk->Wait) << "only the arriving character stops";
}

TEST_F(LevelTriggerTest, StandingTheBikeUpEndsTheLevelInSuccess) {
    auto* bike = Make("Bike");
    // Three different angles show which ones the turn changes: x and z end at 0 while y keeps its
    // 40.
    bike->GetTransform().SetLocalEulerAngles({10, 40, 80});
    auto* standUp = bike->AddComponent<OnBikeStandUp>();
    Step();
    standUp->StandUp();
    StepSeconds(0.3);
    EXPECT_FALSE(GameBase::LevelFinished()) << "not before the turn completes";
    // Now 0.8 seconds in all. The turn is still running at 0.3 and done by this point, and only
    // its end finishes the level.
    StepSeconds(0.5);
    glm::vec3 e = bike->GetTransform().LocalEulerAngles();
    EXPECT_NEAR(e.x, 0.0f, 0.05f);
    EXPECT_NEAR(e.y, 40.0f, 0.05f);
    EXPECT_NEAR(std::fmod(e.z + 360.0f, 360.0f), 0.0f, 0.05f);
    EXPECT_TRUE(GameBase::LevelFinished());
    EXPECT_TRUE(GameBase::LevelSuccess());
}

TEST_F(LevelTriggerTest, TheBunkerStartsClosedAndOpeningItAfterADeathKeepsTheFailure) {
    auto* root = Make("Bunker");
    auto* door = Make("Door", root);
    // The angle set in content is the open one. Creation remembers 110 and shuts the door to 0;
    // opening turns it back to 110.
    door->GetTransform().SetLocalEulerAngles({0, 110, 0});
    auto* bunker = root->AddComponent<OnBunkerOpen>();
    bunker->Bunker = door;
    bunker->OnCreate(); // as content would, with the field set before creation
    EXPECT_NEAR(door->GetTransform().LocalEulerAngles().y, 0.0f, 1e-3f);
    // The failure is recorded first. Opening the bunker still turns the door, but must not replace
    // a result that already stands.
    GameBase::EndGame(false, 0);
    bunker->OpenBunker();
    StepSeconds(0.8);
    EXPECT_NEAR(door->GetTransform().LocalEulerAngles().y, 110.0f, 0.05f);
    EXPECT_TRUE(GameBase::LevelFinished());
    EXPECT_FALSE(GameBase::LevelSuccess());
}

} // namespace
