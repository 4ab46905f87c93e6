/*
 * Runs collision for one World: it lists the enabled colliders and bodies, steps Bullet in the
 * FixedStep phase, delivers trigger hooks and answers ray and sphere queries. A step pulls scene
 * poses into Bullet, simulates, writes bodies back and then updates triggers, and that order
 * matters because each stage works on the results of the one before. Trigger pairs are found here
 * with broadphase queries and exact overlap tests, then kept in a list sorted by key from step to
 * step, which tells Enter, Stay and Exit apart. Hooks may disable colliders while that list is
 * being walked, so pairs are marked dead first and erased once delivery is over.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/scene/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldBullet.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btMinkowskiPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine {

using namespace physics_detail;

namespace {
// Keeps the ray's end point finite when a caller passes an infinite or huge maxDistance.
constexpr float MAX_RAY_LENGTH = 1e6f;

// Hands every broadphase leaf in an AABB to a callable.
template <class Fn> struct LeafVisitor : btDbvt::ICollide {
    explicit LeafVisitor(Fn& fn) : Visit(fn) {}
    void Process(const btDbvtNode* leaf) override {
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (auto* c = static_cast<Collider*>(object->getUserPointer())) Visit(*c);
    }
    Fn& Visit;
};

enum class TriggerHook { Enter, Stay, Exit };

// The hook on every live component of self's object, about other.
void Deliver(TriggerHook hook, Collider& self, Collider& other) {
    GameObject& owner = self.Owner();
    // Index loop: a hook may add components to the object.
    for (size_t i = 0; i < owner.Components().size(); ++i) {
        Component* c = owner.Components()[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        switch (hook) {
        case TriggerHook::Enter: c->OnTriggerEnter(other); break;
        case TriggerHook::Stay: c->OnTriggerStay(other); break;
        case TriggerHook::Exit: c->OnTriggerExit(other); break;
        }
    }
}

bool Live(const Collider& c) { return c.IsActiveAndEnabled(); }

// The enabled body a collider belongs to: the nearest one on its object or above.
Rigidbody* BodyOf(const Collider& c) {
    // A disabled body does not end the search; the walk goes on to the parents.
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent())
        if (auto* body = t->Owner().GetComponent<Rigidbody>(); body && body->IsActiveAndEnabled()) return body;
    return nullptr;
}
} // namespace

PhysicsWorld::PhysicsWorld(World& world) : _world(world), _bt(std::make_unique<Bullet>()) {
    _bt->World.setGravity(ToBt(_gravity));
    // Static colliders sleep in Bullet; their bounds change only when we move them.
    _bt->World.setForceUpdateAllAabbs(false);
    _bt->Stack.reserve(256);
    // Room for a level's colliders, so one added mid-play does not grow Bullet's list.
    _bt->World.getCollisionObjectArray().reserve(4096);
    _colliders.reserve(1024);
    _bodies.reserve(64);
    _pairs.reserve(256);
    _found.reserve(256);
    _merged.reserve(256);
    _exits.reserve(64);
    _hook = _world.AddPhaseHook(Phase::FixedStep, [this] { Step(Time::FIXED_DELTA_TIME); });
}

PhysicsWorld::~PhysicsWorld() {
    // The hook captures this, so it goes first. Bodies and colliders can outlive this object,
    // hence the cleared back pointers and the indices of -1 below.
    _world.RemovePhaseHook(_hook);
    for (auto* b : _bodies) {
        if (b->_rb) _bt->World.removeRigidBody(b->_rb.get());
        b->_physics = nullptr;
        b->_index = -1;
    }
    for (auto* c : _colliders) {
        if (c->_role >= 0) _bt->World.removeCollisionObject(c->_object.get());
        c->_physics = nullptr;
        c->_index = -1;
        c->_body = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::Current() { return World::Current().EnsureService<PhysicsWorld>(); }

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    _gravity = g;
    _bt->World.setGravity(ToBt(g));
    for (auto* b : _bodies)
        if (b->_rb && b->UseGravity && !b->IsKinematic) b->_rb->setGravity(ToBt(g));
}

// ---------------------------------------------------------------- membership

void PhysicsWorld::AddCollider(Collider& c) {
    if (c._index >= 0) return;
    c._physics = this;
    // Zero means not numbered yet. The number survives disabling and enabling, so a collider keeps
    // its place in the trigger order.
    if (c._id == 0) c._id = _nextId++;
    c._index = static_cast<int>(_colliders.size());
    _colliders.push_back(&c);
    c._body = BodyOf(c);
    // A body can be enabled but not registered yet. The collider then starts without one, and
    // AddBody claims it later.
    if (c._body && c._body->_index < 0) c._body = nullptr;
    c._parent = c.GetTransform().Parent();
    // A role of -1, as a new or removed collider has, matches neither group, so this places the
    // object in Bullet even when its volume is unchanged.
    SyncCollider(c);
    if (c._body && &c._body->Owner() == &c.Owner() && !c.IsTrigger) c._body->Rebuild();
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c._index < 0) return;
    // Pairs end while the collider is still listed and attached; EndPair only queues the exits,
    // which are delivered further down.
    for (auto& p : _pairs)
        if (!p.Dead && (p.Trigger == &c || p.Other == &c)) EndPair(p);
    if (c._role >= 0) _bt->World.removeCollisionObject(c._object.get());
    c._role = -1;
    int i = c._index;
    // The last entry fills the gap, so removal costs the same at any position but changes the
    // list's order. When c is itself the last, the index written here is overwritten with -1
    // below.
    _colliders[i] = _colliders.back();
    _colliders[i]->_index = i;
    _colliders.pop_back();
    c._index = -1;
    Rigidbody* body = c._body;
    // Detached before the rebuild, so the body no longer finds this collider pointing at it.
    c._body = nullptr;
    if (body) body->Rebuild();
    // Inside a hook, erasing would shift the pairs that UpdateTriggers is indexing. The dead marks
    // and queued exits are left for the delivery already under way.
    if (!_delivering) {
        FlushExits();
        std::erase_if(_pairs, [](const Pair& p) { return p.Dead; });
    }
}

void PhysicsWorld::AddBody(Rigidbody& b) {
    if (b._index >= 0) return;
    b._physics = this;
    b._index = static_cast<int>(_bodies.size());
    _bodies.push_back(&b);
    // Colliders below the body move with it and stop being obstacles, so the body does not hit them.
    std::vector<Collider*> colliders;
    b.Owner().GetComponentsInChildren(colliders, true);
    // The BodyOf test leaves out colliders that have a nearer enabled body of their own.
    for (auto* c : colliders)
        if (c->_index >= 0 && BodyOf(*c) == &b) {
            c->_body = &b;
            Place(*c);
        }
    b.Rebuild();
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    if (b._index < 0) return;
    if (b._rb) {
        _bt->World.removeRigidBody(b._rb.get());
        // The velocities live in the Bullet body, so they are copied out before it is destroyed
        // below.
        b._pendingVelocity = ToGlm(b._rb->getLinearVelocity());
        b._pendingAngular = ToGlm(b._rb->getAngularVelocity());
    }
    b._rb.reset();
    b._compound.reset();
    int i = b._index;
    _bodies[i] = _bodies.back();
    _bodies[i]->_index = i;
    _bodies.pop_back();
    b._index = -1;
    std::vector<Collider*> colliders;
    b.Owner().GetComponentsInChildren(colliders, true);
    for (auto* c : colliders)
        if (c->_body == &b) {
            c->_body = BodyOf(*c);
            // The body may still read as enabled here, so BodyOf can return b itself. That result,
            // or a body not registered, leaves the collider without one, and Place then makes a
            // non-trigger a static obstacle again.
            if (c->_body == &b || (c->_body && c->_body->_index < 0)) c->_body = nullptr;
            if (c->_index >= 0) Place(*c);
        }
}

void PhysicsWorld::Place(Collider& c) {
    btCollisionObject* object = c._object.get();
    if (!object) return;
    // Re-adding drops Bullet's cached pairs, which depend on the shape type.
    if (c._role >= 0) _bt->World.removeCollisionObject(object);
    // Only a solid collider without a body blocks others by itself. Triggers and the colliders of
    // a body are added as proxies, which keeps them in the broadphase for queries.
    bool obstacle = !c.IsTrigger && !c._body;
    c._role = obstacle ? GROUP_STATIC : GROUP_PROXY;
    _bt->World.addCollisionObject(object, c._role, obstacle ? MASK_STATIC : MASK_PROXY);
    object->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::SyncCollider(Collider& c) {
    if (const Transform* parent = c.GetTransform().Parent(); parent != c._parent) {
        c._parent = parent;
        Rigidbody* body = BodyOf(c);
        // A body on the collider's own object does not change with its parent.
        if (!c._body || &c._body->Owner() != &c.Owner()) c._body = body && body->_index >= 0 ? body : nullptr;
    }
    int changed = c.Sync();
    // Flipping IsTrigger on a collider without a body changes its role and so re-adds it. With a
    // body the role stays proxy both ways, and only the body needs rebuilding.
    int role = !c.IsTrigger && !c._body ? GROUP_STATIC : GROUP_PROXY;
    if ((changed & Collider::RESHAPED) || role != c._role) {
        Place(c);
        if (c._body) c._body->Rebuild();
    } else if (changed & Collider::TRIGGER_FLIPPED) {
        if (c._body) c._body->Rebuild();
    } else if (changed & Collider::MOVED) {
        // Bullet does not refresh the bounds of sleeping objects by itself here, so without this
        // call queries would look for the collider at its old place.
        _bt->World.updateSingleAabb(c._object.get());
    }
    c._retired.reset();
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::SyncTransforms() {
    // Colliders go before bodies, since a changed collider can rebuild the body it belongs to.
    // Index loops tolerate a list that grows.
    for (size_t i = 0; i < _colliders.size(); ++i) SyncCollider(*_colliders[i]);
    for (size_t i = 0; i < _bodies.size(); ++i) _bodies[i]->SyncBeforeStep();
}

void PhysicsWorld::Step(float dt) {
    SyncTransforms();
    // With zero substeps Bullet advances once by exactly dt, with no accumulator of its own; the
    // FixedStep phase already supplies the fixed rate.
    _bt->World.stepSimulation(dt, 0, dt);
    for (size_t i = 0; i < _bodies.size(); ++i) _bodies[i]->WriteBack();
    UpdateTriggers();
}

// ---------------------------------------------------------------- triggers

template <class Fn> void PhysicsWorld::QueryAabb(const glm::vec3& lo, const glm::vec3& hi, Fn&& fn) const {
    btDbvtVolume volume = btDbvtVolume::FromMM(ToBt(lo), ToBt(hi));
    LeafVisitor<std::remove_reference_t<Fn>> visitor(fn);
    // The broadphase keeps moving and settled proxies in separate trees, so both are walked. They
    // share one traversal stack, so fn must not start another query.
    for (auto& set : _bt->Broadphase.m_sets) set.collideTVNoStackAlloc(set.m_root, volume, _bt->Stack, visitor);
}

bool PhysicsWorld::Overlap(const Collider& a, const Collider& b) const {
    using Kind = Collider::ShapeKind;
    // A sphere on either side needs only a closest-point test; the general solver below is left
    // for box and capsule pairs.
    if (a.Kind() == Kind::Sphere) return b.OverlapsSphere(a._worldCenter, a._dims.x);
    if (b.Kind() == Kind::Sphere) return a.OverlapsSphere(b._worldCenter, b._dims.x);

    struct Result : btDiscreteCollisionDetectorInterface::Result {
        void setShapeIdentifiersA(int, int) override {}
        void setShapeIdentifiersB(int, int) override {}
        void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
            Hit = true;
            Depth = std::min(Depth, static_cast<float>(depth));
        }
        bool Hit = false;
        float Depth = 1e30f;
    } result;
    btVoronoiSimplexSolver simplex;
    btMinkowskiPenetrationDepthSolver penetration;
    // The casts hold because spheres, boxes and capsules are all convex shapes in Bullet.
    btGjkPairDetector gjk(static_cast<const btConvexShape*>(a._shape.get()),
                          static_cast<const btConvexShape*>(b._shape.get()), &simplex, &penetration);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = a._object->getWorldTransform();
    input.m_transformB = b._object->getWorldTransform();
    gjk.getClosestPoints(input, result, nullptr);
    // Bullet reports a negative distance for penetration and can also report a small positive gap,
    // which must not count. Exact touching does.
    return result.Hit && result.Depth <= 0.0f;
}

void PhysicsWorld::FindPairs() {
    _found.clear();
    for (size_t i = 0; i < _colliders.size(); ++i) {
        Collider* t = _colliders[i];
        if (!t->IsTrigger || !Live(*t)) continue;
        // The proxy's bounds only preselect candidates; Overlap decides in the visitor.
        const btBroadphaseProxy* proxy = t->_object->getBroadphaseHandle();
        if (!proxy) continue;
        auto visit = [&](Collider& o) {
            // Triggers do not pair with other triggers, nor, by the next test, with colliders of
            // their own object or body.
            if (&o == t || o.IsTrigger || o._index < 0 || !Live(o)) return;
            if (&o.Owner() == &t->Owner() || (o._body && o._body == t->_body)) return;
            if (!Overlap(*t, o)) return;
            // The trigger's id fills the high half, so sorting groups pairs by trigger and then by
            // other collider. Trigger 3 with collider 7 gives 3 * 2^32 + 7 = 12884901895.
            uint64_t key = (static_cast<uint64_t>(t->_id) << 32) | o._id;
            _found.push_back({key, t, &o, false, false, false});
        };
        QueryAabb(ToGlm(proxy->m_aabbMin), ToGlm(proxy->m_aabbMax), visit);
    }
    // The tree walk yields no fixed order; sorting makes delivery repeatable and is what the merge
    // in UpdateTriggers depends on.
    std::sort(_found.begin(), _found.end(), [](const Pair& a, const Pair& b) { return a.Key < b.Key; });
}

void PhysicsWorld::EndPair(Pair& p) {
    if (p.Dead) return;
    p.Dead = true;
    // Exit is owed only to a side that was sent Enter, so a pair that ends before any hook ran
    // leaves silently.
    if (p.TriggerEntered || p.OtherEntered) _exits.push_back({p.Trigger, p.Other, p.TriggerEntered, p.OtherEntered});
}

void PhysicsWorld::FlushExits() {
    // The old value is put back at the end, so a flush from within UpdateTriggers does not switch
    // its delivery state off.
    bool was = _delivering;
    _delivering = true;
    // Index loop: an exit hook may end more pairs.
    for (size_t i = 0; i < _exits.size(); ++i) {
        // Copied, because a hook that disables a collider can append to _exits and move its
        // storage.
        PendingExit e = _exits[i];
        if (e.ToTrigger) Deliver(TriggerHook::Exit, *e.Trigger, *e.Other);
        if (e.ToOther) Deliver(TriggerHook::Exit, *e.Other, *e.Trigger);
    }
    _exits.clear();
    _delivering = was;
}

void PhysicsWorld::UpdateTriggers() {
    _delivering = true;
    FindPairs();

    // Both lists are sorted by key: pairs in both stay, old-only ones exit, new-only ones enter.
    _merged.clear();
    size_t i = 0, j = 0;
    while (i < _pairs.size() || j < _found.size()) {
        // A dead pair has had its exits queued already, so it is dropped without another. If its
        // key was found again, the new entry starts over with Enter.
        if (i < _pairs.size() && _pairs[i].Dead) {
            ++i;
        } else if (j == _found.size() || (i < _pairs.size() && _pairs[i].Key < _found[j].Key)) {
            // With old keys 5 and 8 and found keys 8 and 9, 5 ends here, 8 is kept and 9 is added
            // as new.
            EndPair(_pairs[i++]);
        } else if (i == _pairs.size() || _found[j].Key < _pairs[i].Key) {
            _merged.push_back(_found[j++]);
        } else {
            // The old entry is kept rather than the found one, since it carries the flags that
            // turn the next hook into Stay.
            _merged.push_back(_pairs[i++]);
            ++j;
        }
    }
    // Swapping lets both vectors keep their capacity for the next step. The exits then go out
    // before any Enter or Stay.
    std::swap(_pairs, _merged);
    FlushExits();

    // No pair is added while hooks run, so indices stay valid; ended pairs are only marked.
    for (size_t k = 0; k < _pairs.size(); ++k) {
        Pair& p = _pairs[k];
        if (p.Dead) continue;
        if (!Live(*p.Trigger) || !Live(*p.Other)) {
            EndPair(p);
        } else {
            bool enter = !p.TriggerEntered;
            // Set before delivery: if the hook itself ends the pair, EndPair already sees that
            // this side entered and owes it an Exit.
            p.TriggerEntered = true;
            Deliver(enter ? TriggerHook::Enter : TriggerHook::Stay, *p.Trigger, *p.Other);
            // The hook may have disabled either collider, or RemoveCollider may have ended the
            // pair already. The other side is told only if the pair survives, so on a new pair it
            // gets neither Enter nor Exit.
            if (!p.Dead && (!Live(*p.Trigger) || !Live(*p.Other))) EndPair(p);
            if (!p.Dead) {
                enter = !p.OtherEntered;
                p.OtherEntered = true;
                Deliver(enter ? TriggerHook::Enter : TriggerHook::Stay, *p.Other, *p.Trigger);
                if (!p.Dead && (!Live(*p.Trigger) || !Live(*p.Other))) EndPair(p);
            }
        }
        // Exits caused by this pair's hooks go out before the next pair is handled.
        FlushExits();
    }
    _delivering = false;
    std::erase_if(_pairs, [](const Pair& p) { return p.Dead; });
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                           LayerMask mask, bool includeTriggers) const {
    hit = RaycastHit{};
    float length = glm::length(direction);
    // The negated comparisons also reject NaN, which would pass a plain <= test. The hit has been
    // reset by then, so a failed cast leaves no old result in it.
    if (!(length > 1e-12f) || !(maxDistance > 0.0f) || !std::isfinite(length)) return false;
    float distance = std::min(maxDistance, MAX_RAY_LENGTH);
    glm::vec3 to = origin + direction / length * distance;

    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& from, const btVector3& to, LayerMask mask, bool triggers)
            : ClosestRayResultCallback(from, to), Mask(mask), Triggers(triggers) {}
        // Replaces Bullet's group and mask check altogether, so static and proxy colliders are
        // both candidates and the object's layer decides.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            auto* c = static_cast<Collider*>(object->getUserPointer());
            return c && c->_index >= 0 && Live(*c) && (Triggers || !c->IsTrigger) && Mask.Contains(c->Owner().Layer());
        }
        LayerMask Mask;
        bool Triggers;
    } callback(ToBt(origin), ToBt(to), mask, includeTriggers);
    // The faster sub-simplex cast misses grazing hits; one ray a frame can afford GJK.
    callback.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    _bt->World.rayTest(ToBt(origin), ToBt(to), callback);
    if (!callback.hasHit()) return false;

    auto* c = static_cast<Collider*>(callback.m_collisionObject->getUserPointer());
    hit.Point = ToGlm(callback.m_hitPointWorld);
    glm::vec3 n = ToGlm(callback.m_hitNormalWorld);
    float nl = glm::length(n);
    // Without a usable normal, the hit faces back along the ray.
    hit.Normal = nl > 0.0f ? n / nl : -direction / length;
    // The fraction is relative to the capped length: 0.2 of a 50 unit ray is a distance of 10.
    hit.Distance = callback.m_closestHitFraction * distance;
    hit.Collider = c;
    hit.Object = &c->Owner();
    return true;
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, Collider** buffer, int capacity, LayerMask mask,
                                bool includeTriggers) const {
    if (!buffer || capacity <= 0 || !(radius >= 0.0f)) return 0;
    int count = 0;
    auto visit = [&](Collider& c) {
        // Once the buffer is full, further overlaps are dropped. Results come in tree order, so
        // the ones kept are not necessarily the nearest.
        if (count >= capacity || c._index < 0 || !Live(c)) return;
        if (!includeTriggers && c.IsTrigger) return;
        if (!mask.Contains(c.Owner().Layer()) || !c.OverlapsSphere(center, radius)) return;
        buffer[count++] = &c;
    };
    QueryAabb(center - glm::vec3(radius), center + glm::vec3(radius), visit);
    return count;
}

// ---------------------------------------------------------------- statics

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                      LayerMask mask, bool includeTriggers) {
    return PhysicsWorld::Current().Raycast(origin, direction, maxDistance, hit, mask, includeTriggers);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask mask,
                      bool includeTriggers) {
    RaycastHit hit;
    return PhysicsWorld::Current().Raycast(origin, direction, maxDistance, hit, mask, includeTriggers);
}

glm::vec3 PhysicsWorld::ClosestPointOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    glm::vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // A segment shrunk to a point would divide by zero below.
    if (len2 < 1e-12f) return a;
    // From (0, 0, 0) to (4, 0, 0) with p = (6, 1, 0), t is 24 / 16 = 1.5, clamped to 1, which
    // gives the end point (4, 0, 0).
    float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

namespace {
// For a point inside a box: the way out through the nearest face, and how far that is.
glm::vec3 BoxExit(const Collider& box, const glm::vec3& p, float& depth) {
    const glm::mat3& rotation = box.WorldRotation();
    const glm::vec3 half = box.WorldDimensions();
    glm::vec3 local = glm::transpose(rotation) * (p - box.WorldCenter());
    int axis = 0;
    float best = 1e30f;
    // Half extents (1, 2, 1) and a local point (0.7, 0, -0.9) leave rooms of 0.3, 2 and 0.1, so
    // the way out is -z with a depth of 0.1.
    for (int i = 0; i < 3; ++i) {
        float room = half[i] - std::abs(local[i]);
        if (room < best) {
            best = room;
            axis = i;
        }
    }
    glm::vec3 n(0.0f);
    n[axis] = local[axis] >= 0.0f ? 1.0f : -1.0f;
    depth = best;
    return rotation * n;
}
} // namespace

bool PhysicsWorld::ComputePenetration(const Collider& collider, const glm::vec3& a, const glm::vec3& b, float radius,
                                      glm::vec3& direction, float& depth) {
    constexpr int ITERATIONS = 8;
    constexpr float EPSILON = 1e-5f;
    // Closest points of two convex cores by turns; segments and boxes settle in a few.
    glm::vec3 q = collider.ClosestCorePoint((a + b) * 0.5f);
    for (int k = 0; k < ITERATIONS; ++k) {
        // Projects the current point onto the segment and that result back onto the collider's
        // core, which never increases the gap between the two.
        glm::vec3 next = collider.ClosestCorePoint(ClosestPointOnSegment(a, b, q));
        bool settled = glm::distance(next, q) < EPSILON;
        q = next;
        if (settled) break;
    }
    glm::vec3 p = ClosestPointOnSegment(a, b, q);
    glm::vec3 away = p - q;
    float distance = glm::length(away);
    float reach = radius + collider.CoreRadius();
    // Contact within EPSILON is not penetration; direction and depth are then left as the caller
    // had them.
    if (distance >= reach - EPSILON) return false;
    if (distance > EPSILON) {
        direction = away / distance;
        // A capsule of radius 0.5 whose segment passes 0.3 from a box has to move 0.2 along the
        // line between the closest points.
        depth = reach - distance;
    } else if (collider.Kind() == Collider::ShapeKind::Box) {
        direction = BoxExit(collider, p, depth);
        // The segment point must first reach the face and then clear it by the radius: 0.1 to the
        // face and a radius of 0.5 give 0.6.
        depth += reach;
    } else {
        // Cores that cross: out upwards, as far as both radii.
        direction = glm::vec3(0.0f, 1.0f, 0.0f);
        depth = reach;
    }
    return true;
}

int Physics::OverlapSphere(const glm::vec3& center, float radius, Collider** buffer, int capacity, LayerMask mask,
                           bool includeTriggers) {
    return PhysicsWorld::Current().OverlapSphere(center, radius, buffer, capacity, mask, includeTriggers);
}

} // namespace engine
