#pragma once
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

struct dtCrowdAgentParams;

namespace engine {

class Navigation;

// Moves its object over the world's navigation mesh as one agent of the crowd.
// Enabling puts it in the crowd at the object's position (snapped to the mesh when
// close enough); disabling takes it out. Both are cheap, so pooled objects simply
// toggle. An agent enabled off the mesh stays where it is until Warp or a re-enable.
class NavAgent : public Component {
public:
    float Speed = 3.5f;
    float Acceleration = 8.0f;
    float AngularSpeed = 120.0f; // degrees per second
    float Radius = 0.5f;
    float Height = 2.0f;
    float StoppingDistance = 0.0f;
    // The built mesh has no off-mesh links and never changes, so these two only
    // matter once it does; kept so content can state them.
    bool AutoTraverseOffMeshLink = true;
    bool AutoRepath = true;
    bool UpdatePosition = true; // write the crowd's position to the object
    bool UpdateRotation = true; // turn the object towards its velocity

    // False when the agent is off the mesh or no mesh point lies near point.
    // While stopped the destination is kept and taken up on resume.
    bool SetDestination(const glm::vec3& point);
    // The mesh point being walked to (the object's position when there is none).
    glm::vec3 Destination() const;
    bool HasDestination() const { return _hasDestination; }
    bool IsStopped() const { return _stopped; }
    void SetStopped(bool stopped);
    void ResetPath();
    bool IsOnNavMesh() const;
    bool PathPending() const;
    glm::vec3 Velocity() const;
    // Along the current corners to the path's end; 0 without a destination.
    float RemainingDistance() const;
    // The crowd's position, also when UpdatePosition is off.
    glm::vec3 NextPosition() const;
    // Moves the object (and the agent) to point; clears the path. False when off the mesh there.
    bool Warp(const glm::vec3& point);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Navigation;
    void FillParams(dtCrowdAgentParams& params) const;
    void BeforeStep();
    void AfterStep(float dt);
    void RequestTarget();
    // Writes a step's result to the object: the position, and a turn towards the velocity.
    void ApplyMove(const glm::vec3& position, const glm::vec3& velocity, float dt);

    Navigation* _nav = nullptr;
    int _crowdIndex = -1;
    int _slot = -1;
    bool _hasDestination = false;
    bool _stopped = false;
    bool _arrived = false;
    unsigned int _targetRef = 0;
    glm::vec3 _destination{0.0f};
    // Last values handed to the crowd, so field edits are picked up.
    float _appliedSpeed = 0.0f, _appliedAcceleration = 0.0f, _appliedRadius = 0.0f, _appliedHeight = 0.0f;
    // Far from the crowd's shared target: moved along the shared field, outside the crowd.
    bool _far = false;
    bool _chasesShared = false; // its destination was near the shared target when given
    int _farSlot = -1;
    unsigned int _farRef = 0;
    glm::vec3 _farPosition{0.0f}, _farVelocity{0.0f};
};

} // namespace engine
