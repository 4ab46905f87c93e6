/*
 * Advances a fraction along a spline each frame and poses the object there. OnUpdate moves through
 * Spline::Travel, applies the pose, then notifies listeners, so they find the object already at
 * the end. The _endSent flag stops repeats while it stays there.
 */
#include "engine/spline/SplineFollower.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

void SplineFollower::OnCreate() {
    if (!Path) Path = Owner().GetComponent<Spline>();
}

void SplineFollower::SetPercent(double percent) {
    _percent = std::clamp(percent, 0.0, 1.0);
    // Setting exactly 1 leaves the flag alone and calls no listener here; a later OnUpdate with
    // positive speed does that if the end is still unreported.
    if (_percent < 1.0) _endSent = false;
    ApplyPose();
}

int SplineFollower::AddEndReachedListener(std::function<void(double)> listener) {
    int id = _nextListener++;
    _listeners.push_back({id, std::move(listener)});
    return id;
}

// A removal made during notification takes effect from the next one, because the current round
// walks a copy.
void SplineFollower::RemoveEndReachedListener(int id) {
    std::erase_if(_listeners, [id](const Listener& l) { return l.id == id; });
}

void SplineFollower::OnUpdate() {
    if (!Follow || !Path) return;
    _percent = Path->Travel(_percent, static_cast<double>(FollowSpeed) * Time::DeltaTime());
    ApplyPose();
    if (_percent < 1.0 || _endSent || FollowSpeed <= 0.0f) return;
    _endSent = true;
    // A listener may remove itself, or load a scene that destroys us.
    auto listeners = _listeners;
    for (auto& l : listeners)
        if (l.fn) l.fn(_percent);
}

void SplineFollower::ApplyPose() {
    if (!Path) return;
    SplineSample s = Path->Evaluate(_percent);
    Transform& t = GetTransform();
    t.SetPosition(s.Position);
    if (!ApplyRotation || Path->PointCount() < 2) return;
    // On a curve going straight up with an upward normal, the cross product would vanish, so Z
    // serves as up.
    glm::vec3 up = std::abs(glm::dot(s.Direction, s.Normal)) > 0.9999f ? glm::vec3(0, 0, 1) : s.Normal;
    glm::vec3 right = glm::normalize(glm::cross(up, s.Direction));
    // The columns are right, up and forward, so the object's +Z faces along the curve.
    t.SetRotation(glm::quat_cast(glm::mat3(right, glm::cross(s.Direction, right), s.Direction)));
}

DM_REGISTER(SplineFollower) {
    RegisterComponent<SplineFollower>("SplineFollower")
        .Field("Spline", &SplineFollower::Path)
        .Field("Follow", &SplineFollower::Follow)
        .Field("FollowSpeed", &SplineFollower::FollowSpeed)
        .Field("ApplyRotation", &SplineFollower::ApplyRotation);
}

} // namespace engine
