#pragma once
#include "engine/scene/Layers.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class World;

struct RaycastHit {
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
    float Distance = 0.0f;
    engine::Collider* Collider = nullptr;
    GameObject* Object = nullptr;
};

// The physics of one world (a world service): static colliders, triggers and the
// few dynamic bodies live in one Bullet world, stepped at 50 Hz from the fixed
// step. Each step pulls object poses into the colliders, simulates, writes body
// poses back and then delivers the trigger hooks. Queries see collider poses of
// the last step (or of SyncTransforms); layers and enabled state are read live.
//
// Triggers report overlaps with solid colliders only: two triggers never pair,
// and neither do colliders of the same object or of the same rigid body. Static
// colliders pair too (no body is needed on either side). A pair gets Enter on its
// first step, Stay on every later one and Exit on the step it separates, or at
// once when either side is disabled, deactivated or destroyed (inside a hook:
// right after that hook returns). Hooks go to the active, enabled components of
// both objects; a destroyed or inactive component gets none.
//
// Colliders on child objects of a body move with it as query and trigger volumes
// but take no part in its collisions.
class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The service of the current world, created on first use.
    static PhysicsWorld& Current();

    glm::vec3 Gravity() const { return _gravity; }
    void SetGravity(const glm::vec3& g);

    // One physics step of dt seconds (the world calls it from its fixed step).
    void Step(float dt);
    // Pushes moved objects into the collision world now, for queries right after a move.
    void SyncTransforms();

    // The nearest collider hit by the ray within maxDistance, on the mask's layers.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                 LayerMask mask = LayerMask::All(), bool includeTriggers = true) const;
    // Colliders overlapping the sphere, written into buffer; at most capacity of them.
    int OverlapSphere(const glm::vec3& center, float radius, Collider** buffer, int capacity,
                      LayerMask mask = LayerMask::All(), bool includeTriggers = true) const;

    // How a capsule (the segment a-b grown by radius; a == b for a sphere) sits inside a
    // collider's volume: the direction and distance that push it out, on false when they do
    // not overlap. Exact for spheres and capsules; boxes take the nearest face from inside.
    static bool ComputePenetration(const Collider& collider, const glm::vec3& a, const glm::vec3& b, float radius,
                                   glm::vec3& direction, float& depth);
    static glm::vec3 ClosestPointOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p);

    int ColliderCount() const { return static_cast<int>(_colliders.size()); }
    int TriggerPairCount() const { return static_cast<int>(_pairs.size()); }

private:
    friend class Collider;
    friend class Rigidbody;
    struct Bullet;
    struct Pair {
        uint64_t Key;
        Collider* Trigger;
        Collider* Other;
        bool TriggerEntered; // Enter delivered to the trigger's side
        bool OtherEntered;   // ... and to the other side
        bool Dead;
    };
    struct PendingExit {
        Collider* Trigger;
        Collider* Other;
        bool ToTrigger;
        bool ToOther;
    };

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    void Place(Collider& c); // adds or re-adds to the Bullet world with its current role
    void SyncCollider(Collider& c);
    void UpdateTriggers();
    void FindPairs();
    void EndPair(Pair& p);
    void FlushExits();
    bool Overlap(const Collider& a, const Collider& b) const;
    template <class Fn> void QueryAabb(const glm::vec3& lo, const glm::vec3& hi, Fn&& fn) const;

    World& _world;
    std::unique_ptr<Bullet> _bt;
    glm::vec3 _gravity{0.0f, -9.81f, 0.0f};
    int _hook = 0;
    uint32_t _nextId = 1;
    std::vector<Collider*> _colliders;
    std::vector<Rigidbody*> _bodies;
    std::vector<Pair> _pairs, _found, _merged;
    std::vector<PendingExit> _exits;
    bool _delivering = false;
};

// Queries on the current world's physics.
struct Physics {
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                        LayerMask mask = LayerMask::All(), bool includeTriggers = true);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = 1e5f,
                        LayerMask mask = LayerMask::All(), bool includeTriggers = true);
    static int OverlapSphere(const glm::vec3& center, float radius, Collider** buffer, int capacity,
                             LayerMask mask = LayerMask::All(), bool includeTriggers = true);
};

} // namespace engine
