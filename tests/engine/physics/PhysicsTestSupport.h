/*
 * Gives the physics tests a world stepped at a fixed rate, builders for sphere and box objects,
 * and a component that records trigger hooks. A test builds objects, calls PhysicsSteps to advance
 * the world, then reads the result from a query, a body or a journal shared by several TriggerLog
 * components.
 */
#pragma once
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestWorld.h"

#include <functional>
#include <string>
#include <vector>

namespace dmtest {

// Physics tests step frames of exactly one physics step.
class PhysicsTest : public WorldTest {
public:
    using WorldTest::Make;
    // Fifty frames make one simulated second, which is how the tests turn speeds into distances.
    static constexpr float PHYSICS_FRAME = 0.02f;

    engine::PhysicsWorld& Physics() { return W().EnsureService<engine::PhysicsWorld>(); }
    void PhysicsSteps(int steps = 1) { W().RunFrames(steps, PHYSICS_FRAME); }

    engine::GameObject* Sphere(const std::string& name, glm::vec3 pos, float radius, bool trigger = false,
                               int layer = 0) {
        auto* o = Make(name);
        o->SetLayer(layer);
        o->GetTransform().SetPosition(pos);
        auto* c = o->AddComponent<engine::SphereCollider>();
        c->Radius = radius;
        c->IsTrigger = trigger;
        return o;
    }
    // Size holds full edge lengths, so a box of depth 1 centred at z = 5 has its near face at 4.5.
    engine::GameObject* Box(const std::string& name, glm::vec3 pos, glm::vec3 size, bool trigger = false,
                            int layer = 0) {
        auto* o = Make(name);
        o->SetLayer(layer);
        o->GetTransform().SetPosition(pos);
        auto* c = o->AddComponent<engine::BoxCollider>();
        c->Size = size;
        c->IsTrigger = trigger;
        return o;
    }
};

// Journals the trigger hooks its object gets as "object:Hook:other"; a test can act from a hook.
class TriggerLog : public engine::Component {
public:
    // Not owned: the vector must outlive the hooks that write to it. While null, hooks leave no
    // line but still run their callbacks.
    std::vector<std::string>* Journal = nullptr;
    std::function<void(TriggerLog&, engine::Collider&)> OnEnter, OnStay, OnExit;

    void OnTriggerEnter(engine::Collider& other) override { Note("Enter", other, OnEnter); }
    void OnTriggerStay(engine::Collider& other) override { Note("Stay", other, OnStay); }
    void OnTriggerExit(engine::Collider& other) override { Note("Exit", other, OnExit); }

private:
    void Note(const char* hook, engine::Collider& other,
              const std::function<void(TriggerLog&, engine::Collider&)>& then) {
        // The line is written before the callback runs, so hooks set off by the callback are
        // journaled after the one that caused them.
        if (Journal) Journal->push_back(Owner().Name() + ":" + hook + ":" + other.Owner().Name());
        if (then) then(*this, other);
    }
};

} // namespace dmtest
