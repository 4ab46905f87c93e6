/*
 * Moves a target along a closed figure by the clock, while each chaser passes the target's current
 * position to its own NavAgent at intervals.
 */
#include "demo/arena/ArenaTarget.h"

#include "engine/navigation/NavAgent.h"
#include "engine/random/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

#include <cmath>

namespace demo {
using namespace engine;

DM_REGISTER(ArenaTarget) {
    RegisterComponent<ArenaTarget>("ArenaTarget")
        .Field("Speed", &ArenaTarget::Speed)
        .Field("RadiusX", &ArenaTarget::RadiusX)
        .Field("RadiusZ", &ArenaTarget::RadiusZ);
    RegisterComponent<ArenaChaser>("ArenaChaser")
        .Field("Target", &ArenaChaser::Target)
        .Field("Interval", &ArenaChaser::Interval);
}

void ArenaTarget::OnUpdate() {
    // One whole unit of _phase is one full figure, so 0.15 per second takes about 6.7 seconds.
    _phase += Speed * Time::DeltaTime();
    double a = _phase * 2.0 * 3.14159265358979;
    glm::vec3 p(RadiusX * std::sin(2.0 * a), 0.5f, RadiusZ * std::sin(a));
    GetTransform().SetPosition(p);
}

void ArenaChaser::OnStart() { _wait = Random::Range(0.0f, Interval); }

void ArenaChaser::OnUpdate() {
    _wait -= Time::DeltaTime();
    if (_wait > 0.0f || !Target) return;
    // Adding Interval instead of assigning it carries the overshoot: -0.01 becomes 0.49, so the
    // average rate holds.
    _wait += Interval;
    if (auto* agent = Owner().GetComponent<NavAgent>()) agent->SetDestination(Target->GetTransform().Position());
}

} // namespace demo
