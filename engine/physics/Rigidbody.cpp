/*
 * Keeps a Bullet rigid body in step with the object that owns it. Enabling registers the component
 * with the world's PhysicsWorld. Rebuild makes the Bullet body from the owner's solid colliders
 * and the public settings, and SyncBeforeStep repeats that when SettingsChanged sees a difference,
 * or else carries the object's pose into the body. WriteBack carries the simulated pose the other
 * way and records it in _writtenPosition and _writtenRotation, which is how the next sync tells a
 * move made by game code from its own.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/scene/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldBullet.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace engine {

using namespace physics_detail;

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (_physics && _index >= 0) _physics->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    _physics = &GetWorld().EnsureService<PhysicsWorld>();
    _physics->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (_physics && _index >= 0) _physics->RemoveBody(*this);
}

glm::vec3 Rigidbody::Velocity() const { return _rb ? ToGlm(_rb->getLinearVelocity()) : _pendingVelocity; }

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (_rb && SettingsChanged()) Rebuild();
    // Without a body the value waits in the pending field, which Rebuild reads and then clears.
    if (!_rb) {
        _pendingVelocity = v;
        return;
    }
    _rb->setLinearVelocity(ToBt(v));
    _rb->activate(true);
}

glm::vec3 Rigidbody::AngularVelocity() const { return _rb ? ToGlm(_rb->getAngularVelocity()) : _pendingAngular; }

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (!_rb) {
        _pendingAngular = w;
        return;
    }
    _rb->setAngularVelocity(ToBt(w));
    _rb->activate(true);
}

void Rigidbody::AddForce(const glm::vec3& v, ForceMode mode) {
    if (_rb && SettingsChanged()) Rebuild(); // a mass set just before counts
    // A kinematic body is moved by its object only.
    if (!_rb || IsKinematic) return;
    switch (mode) {
    case ForceMode::Force: _rb->applyCentralForce(ToBt(v)); break;
    // Bullet divides a force by the mass, so multiplying first cancels that out: an acceleration
    // of 3 on a body of mass 2 becomes a force of 6 and still accelerates it by 3.
    case ForceMode::Acceleration: _rb->applyCentralForce(ToBt(v * _builtMass)); break;
    case ForceMode::Impulse: _rb->applyCentralImpulse(ToBt(v)); break;
    case ForceMode::VelocityChange: _rb->setLinearVelocity(_rb->getLinearVelocity() + ToBt(v)); break;
    }
    _rb->activate(true);
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    GetTransform().SetPosition(position);
    if (!_rb) return;
    // Done now rather than at the next step, so that the colliders synced below follow a body
    // already in its new pose.
    SyncBeforeStep();
    for (auto& comp : Owner().Components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->_body == this) _physics->SyncCollider(*c);
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    GetTransform().SetRotation(rotation);
    if (!_rb) return;
    SyncBeforeStep();
    for (auto& comp : Owner().Components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->_body == this) _physics->SyncCollider(*c);
}

bool Rigidbody::SettingsChanged() const {
    // Must stay the same formula as in Rebuild, or the comparison with _builtMass would never
    // match and each sync would rebuild the body. A dynamic Mass of 0 counts as 0.0001, because
    // Bullet takes zero for an immovable body.
    float mass = IsKinematic ? 0.0f : std::max(Mass, 1e-4f);
    return !_rb || _shapeDirty || mass != _builtMass || IsKinematic != _builtKinematic || UseGravity != _builtGravity ||
           ContinuousCollision != _builtCcd || FreezeRotation != _builtFreeze;
}

void Rigidbody::PlaceBody(const glm::vec3& position, const glm::quat& rotation, bool teleport) {
    // The offset turns with the object: with _offset (0, 1, 0) and a quarter turn about +Z, the
    // body's origin lies at position + (-1, 0, 0). WriteBack undoes exactly this.
    btTransform pose(ToBt(rotation), ToBt(position + rotation * _offset));
    _rb->setWorldTransform(pose);
    if (teleport) _rb->setInterpolationWorldTransform(pose);
}

void Rigidbody::Rebuild() {
    if (!_physics || _index < 0) return;
    auto& world = _physics->_bt->World;
    glm::vec3 velocity = _pendingVelocity, angular = _pendingAngular;
    btVector3 force(0, 0, 0);
    // A dynamic body keeps its motion and the force gathered for the coming step across a rebuild;
    // a first build starts from the pending velocities. The world holds a raw pointer, so the old
    // body leaves it before being destroyed.
    if (_rb) {
        velocity = ToGlm(_rb->getLinearVelocity());
        angular = ToGlm(_rb->getAngularVelocity());
        force = _rb->getTotalForce();
        world.removeRigidBody(_rb.get());
        _rb.reset();
    }
    _pendingVelocity = _pendingAngular = glm::vec3(0.0f);

    auto compound = std::make_unique<btCompoundShape>(true, 2);
    glm::vec3 scale = GetTransform().LossyScale();
    Collider* lone = nullptr;
    // Colliders of child objects ride along as query volumes only.
    for (auto& comp : Owner().Components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (!c || c->_body != this || c->_index < 0 || c->IsTrigger || !c->_shape) continue;
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(c->Center * scale)), c->_shape.get());
        // Ends up set only when exactly one collider was added: the first sets it and a second
        // clears it again.
        lone = compound->getNumChildShapes() == 1 ? c : nullptr;
    }
    btCollisionShape* shape = compound.get();
    _offset = glm::vec3(0.0f);
    if (lone) {
        shape = lone->_shape.get();
        _offset = lone->Center * scale;
    }

    float mass = IsKinematic ? 0.0f : std::max(Mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) {
        if (compound->getNumChildShapes() > 0) shape->calculateLocalInertia(mass, inertia);
        else inertia = btVector3(1, 1, 1) * (0.4f * mass); // a shapeless body still turns
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_angularDamping = 0.05f;
    _rb = std::make_unique<btRigidBody>(info);
    _compound = std::move(compound);

    const Transform& t = GetTransform();
    _writtenPosition = t.Position();
    _writtenRotation = t.Rotation();
    PlaceBody(_writtenPosition, _writtenRotation, true);
    _rb->setActivationState(DISABLE_DEACTIVATION);
    // Must be set before addRigidBody, which would otherwise give the body the world's gravity and
    // undo UseGravity = false.
    _rb->setFlags(_rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    _rb->setAngularFactor(FreezeRotation ? 0.0f : 1.0f);
    _rb->setGravity(UseGravity && !IsKinematic ? ToBt(_physics->Gravity()) : btVector3(0, 0, 0));
    if (IsKinematic) {
        _rb->setCollisionFlags(_rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        world.addRigidBody(_rb.get(), GROUP_KINEMATIC, MASK_KINEMATIC);
    } else {
        _rb->setLinearVelocity(ToBt(velocity));
        _rb->setAngularVelocity(ToBt(FreezeRotation ? glm::vec3(0.0f) : angular));
        _rb->applyCentralForce(force);
        if (ContinuousCollision && _compound->getNumChildShapes() > 0) {
            btVector3 lo, hi;
            shape->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 extent = hi - lo;
            // For a box whose thinnest extent is 0.2, r is 0.1, the motion threshold 0.05 and the
            // swept sphere's radius 0.08, so the sphere stays inside the shape.
            float r = 0.5f * std::min({extent.x(), extent.y(), extent.z()});
            // Sweep only when a step moves the body further than half its thinnest size.
            _rb->setCcdMotionThreshold(0.5f * r);
            _rb->setCcdSweptSphereRadius(0.8f * r);
        }
        world.addRigidBody(_rb.get(), GROUP_DYNAMIC, MASK_DYNAMIC);
    }
    _rb->setUserPointer(nullptr);

    _builtMass = mass;
    _builtKinematic = IsKinematic;
    _builtGravity = UseGravity;
    _builtCcd = ContinuousCollision;
    _builtFreeze = FreezeRotation;
    _shapeDirty = false;
}

void Rigidbody::SyncBeforeStep() {
    if (SettingsChanged()) {
        // Rebuild already places the new body at the object's current pose, so nothing is left to
        // pull in.
        Rebuild();
        return;
    }
    const Transform& t = GetTransform();
    glm::vec3 pos = t.Position();
    glm::quat rot = t.Rotation();
    if (IsKinematic) {
        // Bullet derives the kinematic velocity from the previous pose to this one.
        PlaceBody(pos, rot, false);
    } else if (pos != _writtenPosition || rot != _writtenRotation) {
        // The game moved the object: the body jumps there and keeps its velocity.
        PlaceBody(pos, rot, true);
        _writtenPosition = pos;
        _writtenRotation = rot;
    }
}

void Rigidbody::WriteBack() {
    if (!_rb || IsKinematic) return;
    const btTransform& pose = _rb->getWorldTransform();
    glm::quat rot = ToGlm(pose.getRotation());
    Transform& t = GetTransform();
    t.SetPositionAndRotation(ToGlm(pose.getOrigin()) - rot * _offset, rot);
    // Read back rather than reusing the values just set: a trip through parent transforms may
    // round them, and the exact comparison in SyncBeforeStep would take that for a move by the
    // game.
    _writtenPosition = t.Position();
    _writtenRotation = t.Rotation();
    for (auto& comp : Owner().Components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->_body == this && c->_index >= 0)
            _physics->SyncCollider(*c);
}

DM_REGISTER(Rigidbody) {
    EnumNames::Register<ForceMode>({{"Force", ForceMode::Force},
                                    {"Impulse", ForceMode::Impulse},
                                    {"VelocityChange", ForceMode::VelocityChange},
                                    {"Acceleration", ForceMode::Acceleration}});
    RegisterComponent<Rigidbody>("Rigidbody")
        .Field("Mass", &Rigidbody::Mass)
        .Field("IsKinematic", &Rigidbody::IsKinematic)
        .Field("UseGravity", &Rigidbody::UseGravity)
        .Field("ContinuousCollision", &Rigidbody::ContinuousCollision)
        .Field("FreezeRotation", &Rigidbody::FreezeRotation);
}

} // namespace engine
