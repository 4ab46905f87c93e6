#pragma once
#include "engine/scene/Component.h"

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// A collision volume that follows its object's world pose (position, rotation,
// lossy scale). Without a rigid body on the object it is a static obstacle on
// the object's layer; as a trigger it reports overlaps through the trigger hooks.
class Collider : public Component {
public:
    enum class ShapeKind { Sphere, Box, Capsule };

    Collider();
    ~Collider() override;

    // Offset of the volume in the object's local space.
    glm::vec3 Center{0.0f};
    bool IsTrigger = false;

    virtual ShapeKind Kind() const = 0;

    GameObject* GetGameObject() const { return &Owner(); }
    // The enabled rigid body on the same object, if any.
    Rigidbody* AttachedRigidbody() const { return _body; }

    // World-space volume as of the last physics sync.
    glm::vec3 WorldCenter() const { return _worldCenter; }
    const glm::mat3& WorldRotation() const { return _worldRotation; }
    // Sphere: (radius, 0, 0); box: half extents; capsule: (radius, half segment length, 0).
    glm::vec3 WorldDimensions() const { return _dims; }

    // True when a sphere overlaps this volume (world pose of the last sync).
    bool OverlapsSphere(const glm::vec3& center, float radius) const;
    // The volume as a core (a sphere's centre, a capsule's segment, a whole box) grown by a
    // radius (0 for a box): the core's point nearest to p, and the radius.
    glm::vec3 ClosestCorePoint(const glm::vec3& p) const;
    float CoreRadius() const { return Kind() == ShapeKind::Box ? 0.0f : _dims.x; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The volume's dimensions in world units for a lossy scale (see WorldDimensions).
    virtual glm::vec3 ScaledDimensions(const glm::vec3& absScale) const = 0;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    enum SyncResult { MOVED = 1, RESHAPED = 2, TRIGGER_FLIPPED = 4 };
    // Brings the Bullet volume up to date with the object; returns SyncResult bits.
    int Sync();
    btCollisionShape* Shape() const { return _shape.get(); }

    PhysicsWorld* _physics = nullptr;
    Rigidbody* _body = nullptr;
    const Transform* _parent = nullptr; // a new parent may bring a body
    std::unique_ptr<btCollisionObject> _object;
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btCollisionShape> _retired; // kept until Bullet no longer points at it
    uint32_t _id = 0;                           // creation order, orders trigger pairs deterministically
    int _index = -1;                            // position in the physics world's collider list
    int _role = -1;                             // collision group it was added with
    bool _shapeTrigger = false;
    glm::vec3 _dims{-1.0f};
    glm::vec3 _worldCenter{0.0f};
    glm::mat3 _worldRotation{1.0f};
    glm::vec3 _lastPosition{0.0f};
    glm::vec4 _lastRotation{0.0f};
    glm::vec3 _lastScale{0.0f};
    glm::vec3 _lastCenter{0.0f};
    uint32_t _poseVersion = 0;
};

} // namespace engine
