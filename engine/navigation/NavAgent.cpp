/*
 * Moves an object over the navigation mesh, either as a Detour crowd agent or, while _far is set,
 * from a position and velocity kept outside the crowd. SetDestination finds the mesh point and
 * requests a path; BeforeStep and AfterStep belong on either side of a crowd update, the first
 * passing on changed settings and arrival, the second copying the result to the Transform.
 * IsOnNavMesh is true for far agents without a look at the crowd, so methods that use it must also
 * test _far before they touch _crowd.
 */
#include "engine/navigation/NavAgent.h"

#include "engine/scene/World.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

namespace {
constexpr float ZERO[3] = {0.0f, 0.0f, 0.0f};
// Below this speed the heading is noise, so the object keeps its facing.
constexpr float MIN_TURN_SPEED = 0.05f;

glm::vec3 Vec(const float* v) { return glm::vec3(v[0], v[1], v[2]); }

// In these states a target has been requested but its path is not ready.
bool Pending(unsigned char state) {
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}
} // namespace

// Records the settings as well as filling p, which is how BeforeStep notices later changes. The
// raw values are stored, not the clamped ones, so a Speed of -1 goes out once as 0 and then
// compares equal instead of being sent again each step.
void NavAgent::FillParams(dtCrowdAgentParams& p) const {
    p.radius = std::max(Radius, 0.01f);
    p.height = std::max(Height, 0.01f);
    p.maxAcceleration = std::max(Acceleration, 0.0f);
    p.maxSpeed = std::max(Speed, 0.0f);
    // Both ranges grow with the agent: a radius of 0.5 looks 6 units around for neighbours and 15
    // along the path for shortcuts.
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = const_cast<NavAgent*>(this);
    auto* self = const_cast<NavAgent*>(this);
    self->_appliedSpeed = Speed;
    self->_appliedAcceleration = Acceleration;
    self->_appliedRadius = Radius;
    self->_appliedHeight = Height;
}

// A destination does not survive disabling and enabling, but _stopped is left as it was.
void NavAgent::OnEnable() {
    _hasDestination = false;
    _arrived = false;
    _nav = &GetWorld().EnsureService<Navigation>();
    _nav->Register(this);
}

void NavAgent::OnDisable() {
    if (_nav) _nav->Unregister(this);
    _hasDestination = false;
    _arrived = false;
}

bool NavAgent::IsOnNavMesh() const {
    // Must come first: a far agent is not judged by its crowd state.
    if (_far) return true;
    if (_crowdIndex < 0 || !_nav || !_nav->_crowd) return false;
    return _nav->_crowd->getAgent(_crowdIndex)->state != DT_CROWDAGENT_STATE_INVALID;
}

// Needs a crowd slot and a _targetRef that is set; callers check both beforehand.
void NavAgent::RequestTarget() { _nav->_crowd->requestMoveTarget(_crowdIndex, _targetRef, &_destination.x); }

bool NavAgent::SetDestination(const glm::vec3& point) {
    if (!IsOnNavMesh()) return false;
    _chasesShared = _nav->NoteDestination(NextPosition(), point);
    if (_far) {
        // Walked along the shared field; the polygon is looked up on rejoining the crowd.
        _targetRef = 0;
        _destination = point;
        _hasDestination = true;
        _arrived = false;
        return true;
    }
    // The target may stand a little off the mesh, say against an obstacle or on a box edge.
    const float reach = std::max(Radius * 4.0f, 2.0f);
    // A radius of 0.5 and a height of 2 give extents of 2, 4 and 2; the floor of 2 keeps small
    // agents from missing the mesh.
    const glm::vec3 extents(reach, std::max(Height, 2.0f) * 2.0f, reach);
    unsigned int ref = 0;
    glm::vec3 nearest;
    // On failure the earlier _destination and _targetRef stay as they were.
    if (!_nav->FindPoly(point, extents, ref, nearest)) return false;
    _targetRef = ref;
    _destination = nearest;
    _hasDestination = true;
    _arrived = false;
    // A stopped agent only stores the target; SetStopped(false) requests it later.
    if (!_stopped) RequestTarget();
    return true;
}

glm::vec3 NavAgent::Destination() const { return _hasDestination ? _destination : GetTransform().Position(); }

// Stopping keeps the destination, so resuming can request it again. An agent that has already
// arrived is not sent off once more.
void NavAgent::SetStopped(bool stopped) {
    _stopped = stopped;
    if (!IsOnNavMesh() || _far) return; // a stopped far agent rejoins the crowd on the next step
    if (stopped) _nav->_crowd->requestMoveVelocity(_crowdIndex, ZERO); // brakes at Acceleration
    else if (_hasDestination && !_arrived) RequestTarget();
}

// Forgets the destination but does not change _stopped.
void NavAgent::ResetPath() {
    _hasDestination = false;
    _arrived = false;
    if (IsOnNavMesh() && !_far) _nav->_crowd->resetMoveTarget(_crowdIndex);
}

// Stopping replaces the path request with a velocity request, so a stopped agent has nothing
// pending.
bool NavAgent::PathPending() const {
    if (_far) return false;
    return IsOnNavMesh() && _hasDestination && !_stopped && Pending(_nav->_crowd->getAgent(_crowdIndex)->targetState);
}

glm::vec3 NavAgent::Velocity() const {
    if (_far) return _farVelocity;
    return IsOnNavMesh() ? Vec(_nav->_crowd->getAgent(_crowdIndex)->vel) : glm::vec3(0.0f);
}

// While UpdatePosition is off this can differ from the Transform, which then does not follow the
// agent.
glm::vec3 NavAgent::NextPosition() const {
    if (_far) return _farPosition;
    return IsOnNavMesh() ? Vec(_nav->_crowd->getAgent(_crowdIndex)->npos) : GetTransform().Position();
}

float NavAgent::RemainingDistance() const {
    // 0 also stands for no destination and for being off the mesh, so on its own it does not prove
    // arrival.
    if (!_hasDestination || !IsOnNavMesh()) return 0.0f;
    // The field measures from the polygon's centre and can come out shorter than the straight
    // line, which no path can beat: 6 straight and 5 by the field give 6, while 9 by the field
    // gives 9.
    if (_far) return std::max(glm::distance(_farPosition, _destination), _nav->FieldDistance(_farRef));
    const dtCrowdAgent* ag = _nav->_crowd->getAgent(_crowdIndex);
    glm::vec3 prev = Vec(ag->npos);
    // Without a valid path and its corners, the straight line is the only measure left.
    if (_arrived || _stopped || ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0)
        return glm::distance(prev, _destination);
    float d = 0.0f;
    for (int i = 0; i < ag->ncorners; ++i) {
        glm::vec3 c = Vec(&ag->cornerVerts[i * 3]);
        d += glm::distance(prev, c);
        prev = c;
    }
    // The crowd only keeps the next few corners; the rest is estimated as a straight line.
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) d += glm::distance(prev, Vec(ag->targetPos));
    return d;
}

bool NavAgent::Warp(const glm::vec3& point) {
    _hasDestination = false;
    _arrived = false;
    // Leaves far mode first, so that NextPosition below reads the crowd.
    if (_far) _nav->LeaveFar(this, false);
    // Set before joining the crowd, so the object stands at the point even when this returns
    // false.
    GetTransform().SetPosition(point);
    if (!_nav || !_nav->AddToCrowd(this, point)) return false;
    // The crowd may have placed the agent slightly away from the point, and the object takes that
    // position.
    if (UpdatePosition) GetTransform().SetPosition(NextPosition());
    return true;
}

// Expects a crowd and a valid _crowdIndex; neither is checked here.
void NavAgent::BeforeStep() {
    dtCrowd& crowd = *_nav->_crowd;
    if (Speed != _appliedSpeed || Acceleration != _appliedAcceleration || Radius != _appliedRadius ||
        Height != _appliedHeight) {
        dtCrowdAgentParams p{};
        FillParams(p);
        crowd.updateAgentParameters(_crowdIndex, &p);
    }
    if (!_hasDestination || _stopped || _arrived || StoppingDistance <= 0.0f) return;
    const dtCrowdAgent* ag = crowd.getAgent(_crowdIndex);
    // Waits until the corners reach the path's end, so the distance tested below is the sum over
    // real corners and not an estimate.
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0 ||
        !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        return;
    if (RemainingDistance() <= StoppingDistance) {
        // Keeps later steps from repeating the request; a new SetDestination clears it.
        _arrived = true;
        crowd.requestMoveVelocity(_crowdIndex, ZERO);
    }
}

void NavAgent::AfterStep(float dt) {
    const dtCrowdAgent* ag = _nav->_crowd->getAgent(_crowdIndex);
    ApplyMove(Vec(ag->npos), Vec(ag->vel), dt);
}

void NavAgent::ApplyMove(const glm::vec3& position, const glm::vec3& velocity, float dt) {
    Transform& t = GetTransform();
    if (UpdatePosition) t.SetPosition(position);
    if (!UpdateRotation) return;
    // World x and z, so flat.y below is the velocity along z.
    const glm::vec2 flat(velocity.x, velocity.z);
    if (glm::length(flat) < MIN_TURN_SPEED) return;
    const glm::vec3 forward = t.Forward();
    if (forward.x * forward.x + forward.z * forward.z < 1e-8f) return; // facing straight up or down
    // Yaw about world up, so any tilt of the object is kept.
    float delta = std::atan2(flat.x, flat.y) - std::atan2(forward.x, forward.z);
    // Takes the short way round: turning from 170 to -170 degrees gives -340, which becomes 20.
    delta = std::remainder(delta, 2.0f * glm::pi<float>());
    // At an AngularSpeed of 120 and a dt of 0.05, one step turns at most 6 degrees.
    const float maxStep = glm::radians(std::max(AngularSpeed, 0.0f)) * dt;
    delta = std::clamp(delta, -maxStep, maxStep);
    t.SetRotation(glm::angleAxis(delta, glm::vec3(0, 1, 0)) * t.Rotation());
}

// Covers settings only; running state such as _hasDestination and _stopped is not registered.
DM_REGISTER(NavAgent) {
    RegisterComponent<NavAgent>("NavAgent")
        .Field("Speed", &NavAgent::Speed)
        .Field("Acceleration", &NavAgent::Acceleration)
        .Field("AngularSpeed", &NavAgent::AngularSpeed)
        .Field("Radius", &NavAgent::Radius)
        .Field("Height", &NavAgent::Height)
        .Field("StoppingDistance", &NavAgent::StoppingDistance)
        .Field("AutoTraverseOffMeshLink", &NavAgent::AutoTraverseOffMeshLink)
        .Field("AutoRepath", &NavAgent::AutoRepath)
        .Field("UpdatePosition", &NavAgent::UpdatePosition)
        .Field("UpdateRotation", &NavAgent::UpdateRotation);
}

} // namespace engine
