/*
 * Gives each test its own world by resetting process-wide state before the world is built and
 * after it is gone.
 */
#include "support/TestWorld.h"

#include "engine/core/Statics.h"
#include "engine/time/Time.h"

namespace dmtest {

WorldTest::WorldTest() {
    engine::Statics::ResetAll();
    world = std::make_unique<engine::World>(); // also resets the clock
}

WorldTest::~WorldTest() {
    // Destroyed first, so whatever its teardown leaves in the statics is cleared below.
    world.reset();
    engine::Time::Reset();
    engine::Statics::ResetAll();
}

void WorldTest::Step(int frames) { world->RunFrames(frames, FRAME); }

void WorldTest::StepSeconds(double seconds) {
    // Zero or negative seconds runs no frame.
    double end = engine::Time::Seconds() + seconds;
    while (engine::Time::Seconds() < end) world->Step(FRAME);
}

engine::GameObject* WorldTest::Make(const std::string& name, engine::GameObject* parent) {
    engine::GameObject* o = world->CreateObject(name);
    if (parent) o->GetTransform().SetParent(&parent->GetTransform(), false);
    return o;
}

} // namespace dmtest
