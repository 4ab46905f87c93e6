#pragma once
#include "engine/scene/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>

class btRigidBody;
class btCompoundShape;

namespace engine {

class PhysicsWorld;

enum class ForceMode {
    Force,          // continuous, mass-dependent, applied over the next step
    Impulse,        // instantaneous, mass-dependent
    VelocityChange, // instantaneous, ignores mass
    Acceleration,   // continuous, ignores mass
};

// A simulated body made of the solid colliders on its object. A dynamic body
// writes its pose back to the object after every physics step; a kinematic one
// follows the object and pushes dynamic bodies out of its way.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float Mass = 1.0f;
    bool IsKinematic = false;
    bool UseGravity = true;
    bool ContinuousCollision = false;
    bool FreezeRotation = false;

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& v);
    // Radians per second about world axes.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);
    void AddForce(const glm::vec3& v, ForceMode mode = ForceMode::Force);
    // Moves the body (and its object) to a pose at once, keeping its velocity.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    // Rebuilds the body when its colliders or settings changed and pulls in
    // poses the game set on the object since the last write-back.
    void SyncBeforeStep();
    void WriteBack();
    void Rebuild();
    bool SettingsChanged() const;
    // The body sits at the object's pose shifted by _offset (a lone collider's centre).
    void PlaceBody(const glm::vec3& position, const glm::quat& rotation, bool teleport);

    PhysicsWorld* _physics = nullptr;
    // Several solid colliders make a compound; a lone one is used as it is, so
    // that Bullet's swept tests for fast bodies (which need a convex shape) apply.
    std::unique_ptr<btCompoundShape> _compound;
    glm::vec3 _offset{0.0f};
    std::unique_ptr<btRigidBody> _rb;
    int _index = -1;
    bool _shapeDirty = true;
    // Settings the body was built with; a change of a public field shows up here.
    float _builtMass = -1.0f;
    bool _builtKinematic = false;
    bool _builtGravity = true;
    bool _builtCcd = false;
    bool _builtFreeze = false;
    // What was last written to the object, to notice moves by the game.
    glm::vec3 _writtenPosition{0.0f};
    glm::quat _writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Velocities set before the body exists.
    glm::vec3 _pendingVelocity{0.0f};
    glm::vec3 _pendingAngular{0.0f};
};

} // namespace engine
