#pragma once
// Bullet side of the physics world, shared by the physics sources only.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace physics_detail {
// Collision groups: dynamic bodies meet static colliders, kinematic bodies and
// each other; collider proxies (triggers, colliders of bodies) meet nothing in
// the simulation and serve queries and trigger tests only.
constexpr int GROUP_DYNAMIC = btBroadphaseProxy::DefaultFilter;
constexpr int GROUP_STATIC = btBroadphaseProxy::StaticFilter;
constexpr int GROUP_KINEMATIC = btBroadphaseProxy::KinematicFilter;
constexpr int GROUP_PROXY = 1 << 6;
constexpr int MASK_DYNAMIC = GROUP_DYNAMIC | GROUP_STATIC | GROUP_KINEMATIC;
constexpr int MASK_STATIC = GROUP_DYNAMIC;
constexpr int MASK_KINEMATIC = GROUP_DYNAMIC;
constexpr int MASK_PROXY = 0;

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
} // namespace physics_detail

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration Config;
    btCollisionDispatcher Dispatcher{&Config};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    btDiscreteDynamicsWorld World{&Dispatcher, &Broadphase, &Solver, &Config};
    // Traversal stack of the broadphase queries, kept so queries do not allocate.
    mutable btNodeStack Stack;
};

} // namespace engine
