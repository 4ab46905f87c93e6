/*
 * Keeps a Bullet shape and collision object matched to the component's scene pose and volume, and
 * answers closest-point and sphere tests against that volume. Enabling hands the collider to the
 * PhysicsWorld service, which calls Sync and uses the returned bits to decide whether to re-add
 * the object or only refresh its bounds. Sync also caches the world centre, rotation and
 * dimensions, and the geometric tests read just that cache, so their answers are as old as the
 * last sync.
 */
#include "engine/physics/Collider.h"

#include "engine/scene/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

namespace engine {

namespace {
// Bullet's default margin would eat thin boxes; keep it below half the thinnest side.
constexpr float BOX_MARGIN = 0.04f;
} // namespace

Collider::Collider() = default;

Collider::~Collider() {
    // A destroyed PhysicsWorld clears _physics and sets _index to -1, so a collider that outlives
    // it does not call into it.
    if (_physics && _index >= 0) _physics->RemoveCollider(*this);
}

void Collider::OnEnable() {
    _physics = &GetWorld().EnsureService<PhysicsWorld>();
    _physics->AddCollider(*this);
}

void Collider::OnDisable() {
    if (_physics && _index >= 0) _physics->RemoveCollider(*this);
}

int Collider::Sync() {
    Transform& t = GetTransform();
    // Most colliders stand still: nothing to read when neither the pose nor the volume changed.
    if (_shape && t.PoseVersion() == _poseVersion && Center == _lastCenter && IsTrigger == _shapeTrigger &&
        ScaledDimensions(glm::abs(_lastScale)) == _dims)
        return 0;
    _poseVersion = t.PoseVersion();
    glm::vec3 pos = t.Position();
    glm::quat rot = t.Rotation();
    glm::vec3 signedScale = t.LossyScale();
    glm::vec3 scale = glm::abs(signedScale);
    int result = 0;

    glm::vec3 dims = ScaledDimensions(scale);
    if (!_shape || dims != _dims) {
        // A new size is built into the shape the object already has: a pooled enemy woken at
        // another scale allocates nothing. The caller places the object again, so Bullet
        // drops what it cached about the old size.
        btCollisionShape* shape = _shape.get();
        // Rebuilding in place relies on Kind() giving the same answer for the object's whole life:
        // the old shape is destroyed, and the new one built, as that type in the same memory.
        switch (Kind()) {
        case ShapeKind::Sphere:
            if (shape) static_cast<btSphereShape*>(shape)->~btSphereShape();
            shape = shape ? new (shape) btSphereShape(dims.x) : new btSphereShape(dims.x);
            break;
        case ShapeKind::Box: {
            btVector3 half(dims.x, dims.y, dims.z);
            if (shape) static_cast<btBoxShape*>(shape)->~btBoxShape();
            auto* box = shape ? new (shape) btBoxShape(half) : new btBoxShape(half);
            // Half extents of (1, 0.05, 1) give min(0.04, 0.025) = 0.025.
            box->setMargin(std::min(BOX_MARGIN, 0.5f * std::min({dims.x, dims.y, dims.z})));
            shape = box;
            break;
        }
        case ShapeKind::Capsule:
            if (shape) static_cast<btCapsuleShape*>(shape)->~btCapsuleShape();
            // Bullet takes the distance between the cap centres, while dims.y is half of it: dims
            // (0.5, 0.5, 0) make a capsule 2.0 high in total.
            shape =
                shape ? new (shape) btCapsuleShape(dims.x, 2.0f * dims.y) : new btCapsuleShape(dims.x, 2.0f * dims.y);
            break;
        }
        // Only a first shape is stored. After an in-place rebuild the pointer is the one already
        // held, and resetting to it would delete the live shape.
        if (!_shape) _shape.reset(shape);
        _dims = dims;
        if (!_object) {
            _object = std::make_unique<btCollisionObject>();
            _object->setUserPointer(this);
        }
        _object->setCollisionShape(_shape.get());
        result |= RESHAPED;
    }
    if (IsTrigger != _shapeTrigger) {
        _shapeTrigger = IsTrigger;
        result |= TRIGGER_FLIPPED;
    }

    glm::vec4 r4(rot.x, rot.y, rot.z, rot.w);
    // Any earlier bit forces the transform to be written, so RESHAPED and TRIGGER_FLIPPED come
    // back together with MOVED.
    if (result || pos != _lastPosition || r4 != _lastRotation || signedScale != _lastScale || Center != _lastCenter) {
        _lastPosition = pos;
        _lastRotation = r4;
        _lastScale = signedScale;
        _lastCenter = Center;
        _worldRotation = glm::mat3_cast(rot);
        // The signed scale mirrors the offset: Center (1, 0, 0) under an x scale of -2 lands at -2
        // along the rotated x axis.
        _worldCenter = pos + rot * (Center * signedScale);
        _object->setWorldTransform(btTransform(btQuaternion(rot.x, rot.y, rot.z, rot.w),
                                               btVector3(_worldCenter.x, _worldCenter.y, _worldCenter.z)));
        result |= MOVED;
    }
    return result;
}

bool Collider::OverlapsSphere(const glm::vec3& center, float radius) const {
    glm::vec3 d = center - ClosestCorePoint(center);
    float r = radius + CoreRadius();
    // Comparing squares avoids a root; volumes that just touch count as overlapping.
    return glm::dot(d, d) <= r * r;
}

glm::vec3 Collider::ClosestCorePoint(const glm::vec3& p) const {
    switch (Kind()) {
    case ShapeKind::Sphere: return _worldCenter;
    case ShapeKind::Box: {
        // The transpose of a rotation is its inverse. A point inside the box is left alone by the
        // clamp and comes back as itself, at distance zero.
        glm::vec3 local = glm::transpose(_worldRotation) * (p - _worldCenter);
        return _worldCenter + _worldRotation * glm::clamp(local, -_dims, _dims);
    }
    case ShapeKind::Capsule: {
        glm::vec3 axis = _worldRotation[1] * _dims.y;
        return PhysicsWorld::ClosestPointOnSegment(_worldCenter - axis, _worldCenter + axis, p);
    }
    }
    return _worldCenter;
}

DM_REGISTER(Collider) {
    RegisterRecord<Collider>("Collider").Field("Center", &Collider::Center).Field("IsTrigger", &Collider::IsTrigger);
}

} // namespace engine
