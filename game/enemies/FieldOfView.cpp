/*
 * Searches for visible targets on a timer and draws the view cone as a mesh. The search routine
 * starts in OnStart and refills visibleTargets and closesTarget through a sphere overlap, an angle
 * test and an obstacle ray. Drawing is separate and runs in the late update while UpdateViewMesh
 * is set: it casts a row of rays, refines the places where neighbours disagree and joins the end
 * points into a fan around the eye. Both halves start from the same eye point and use the same
 * obstacle mask.
 */
#include "game/enemies/FieldOfView.h"

#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/random/Random.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace {
constexpr double DEGREES = 180.0 / 3.14159265358979323846;

// The angle between two unit vectors in degrees, accurate near 0 and 180 as well.
double AngleBetween(const glm::vec3& a, const glm::vec3& b) {
    const glm::dvec3 x(a), y(b);
    // Near 0 and 180 degrees the cosine hardly changes, so acos would lose digits there; the
    // length of the cross product still changes clearly.
    return std::atan2(glm::length(glm::cross(x, y)), glm::dot(x, y)) * DEGREES;
}
} // namespace

void FieldOfView::OnCreate() {
    visibleTargets.reserve(MAX_CANDIDATES);
    viewMesh = std::make_shared<engine::Mesh>();
    viewMesh->Name = "View Mesh";
}

void FieldOfView::OnStart() {
    // The filter shares the mesh object itself, so DrawFieldOfView can rewrite it in place without
    // assigning it again.
    if (viewMeshFilter) viewMeshFilter->SharedMesh = viewMesh;
    // Fixed once here: an UpdateDelay of 0.2 gives 0.18 to 0.22 seconds, and later changes to
    // UpdateDelay do not alter it.
    _delay = UpdateDelay * engine::Random::Range(0.9f, 1.1f);
    StartRoutine(Search());
}

engine::Routine FieldOfView::Search() {
    // The wait comes before the search, so the results stay empty for the first delay unless
    // FindVisibleTargets is called directly.
    for (;;) {
        // A zero delay would search every frame, never more often.
        if (_delay > 0.0f) co_await engine::WaitForSeconds{_delay};
        else co_await engine::NextFrame{};
        FindVisibleTargets();
    }
}

glm::vec3 FieldOfView::Eye() const { return GetTransform().Position() + viewOffset; }

void FieldOfView::FindVisibleTargets() {
    visibleTargets.clear();
    closesTarget = nullptr;
    const glm::vec3 eye = Eye();
    const glm::vec3 forward = GetTransform().Forward();
    const int found = engine::Physics::OverlapSphere(eye, viewRadius, _candidates.data(), MAX_CANDIDATES, targetMask);
    float nearest = 0.0f;
    for (int i = 0; i < found; ++i) {
        // Results are per collider: an object with two matching colliders is handled, and listed,
        // twice.
        engine::GameObject& target = _candidates[static_cast<size_t>(i)]->Owner();
        const glm::vec3 toTarget = target.GetTransform().Position() - eye;
        const float distance = glm::length(toTarget);
        // A target at the eye has no direction to be seen in.
        if (distance <= 0.0f) continue;
        const glm::vec3 dir = toTarget / distance;
        // viewAngle is the full cone, so 90 admits less than 45 degrees to either side of forward.
        // The angle is taken in 3D, so a height difference counts too.
        if (AngleBetween(forward, dir) >= viewAngle * 0.5 - EDGE_EPSILON) continue;
        // Trigger volumes (loot zones, level triggers) are not walls.
        if (engine::Physics::Raycast(eye, dir, distance, obstacleMask, false)) continue;
        visibleTargets.emplace_back(&target);
        // The first visible target is taken at any distance, because nearest still holds 0 at that
        // point.
        if (!closesTarget || distance < nearest) {
            closesTarget = &target;
            nearest = distance;
        }
    }
}

glm::vec3 FieldOfView::Direction(float angle) const {
    // Flattened so that the mesh rays sweep level even when the object is tilted. Looking straight
    // up or down leaves no heading, and +Z stands in.
    glm::vec3 forward = GetTransform().Forward();
    forward.y = 0.0f;
    forward = glm::length(forward) > 1e-6f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
    return glm::angleAxis(glm::radians(angle), glm::vec3(0, 1, 0)) * forward;
}

FieldOfView::ViewCast FieldOfView::Cast(float angle) const {
    const glm::vec3 eye = Eye();
    const glm::vec3 dir = Direction(angle);
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(eye, dir, viewRadius, hit, obstacleMask, false))
        return {true, hit.Point, hit.Distance, angle};
    // A miss still yields a point, at full radius, so the outline has no gaps and distances can be
    // compared.
    return {false, eye + dir * viewRadius, viewRadius, angle};
}

// Halves the angle between the two rays. A middle ray that agrees with min in hit state and
// distance replaces min, otherwise it replaces max. Rays 1 degree apart end 1/16 degree apart
// after 4 passes; with no passes a and b are the two original end points.
void FieldOfView::FindEdge(ViewCast min, ViewCast max, glm::vec3& a, glm::vec3& b) const {
    a = min.Point;
    b = max.Point;
    for (int i = 0; i < edgeResolveIterations; ++i) {
        const float angle = (min.Angle + max.Angle) * 0.5f;
        const ViewCast mid = Cast(angle);
        const bool jump = std::abs(min.Distance - mid.Distance) > edgeDstThreshold;
        if (mid.Hit == min.Hit && !jump) {
            min = mid;
            a = mid.Point;
        } else {
            max = mid;
            b = mid.Point;
        }
    }
}

void FieldOfView::DrawFieldOfView() {
    // A 90 degree cone at resolution 1 gives 90 steps, so 91 rays 1 degree apart. The lower bound
    // of 1 keeps the division below defined.
    const int steps = std::clamp(static_cast<int>(std::lround(viewAngle * meshResolution)), 1, MAX_MESH_RAYS);
    const float stepAngle = viewAngle / static_cast<float>(steps);
    // Each ray adds its end point and at most two edge points.
    const size_t most = static_cast<size_t>(steps + 1) * 3;
    if (_points.capacity() < most) _points.reserve(most);
    _points.clear();

    ViewCast previous{};
    for (int i = 0; i <= steps; ++i) {
        const ViewCast cast = Cast(-viewAngle * 0.5f + stepAngle * static_cast<float>(i));
        if (i > 0) {
            // Two hits at clearly different depths are treated as separate obstacles, so the gap
            // between them is refined like a hit next to a miss.
            const bool jump =
                previous.Hit && cast.Hit && std::abs(previous.Distance - cast.Distance) > edgeDstThreshold;
            if (previous.Hit != cast.Hit || jump) {
                glm::vec3 a, b;
                FindEdge(previous, cast, a, b);
                _points.push_back(a);
                _points.push_back(b);
            }
        }
        _points.push_back(cast.Point);
        previous = cast;
    }

    engine::Mesh& mesh = *viewMesh;
    // A fan over n outline points has n - 1 triangles. With at least one step there are at least
    // two points, so the subtraction cannot wrap.
    const size_t triangles = _points.size() - 1;
    if (mesh.Vertices.capacity() < most + 1) mesh.Vertices.reserve(most + 1);
    if (mesh.Triangles.capacity() < most * 3) mesh.Triangles.reserve(most * 3);
    mesh.Clear();
    const engine::Transform& space = viewMeshFilter ? viewMeshFilter->GetTransform() : GetTransform();
    const glm::vec3 eye = Eye();
    mesh.Vertices.push_back(space.InverseTransformPoint(eye));
    for (const glm::vec3& p : _points) {
        const glm::vec3 out = p - eye;
        const float length = glm::length(out);
        // Pushes the outline maskCutawayDst beyond the hit, so the fan reaches slightly into the
        // obstacle. A point at the eye has no direction and stays put.
        const glm::vec3 past = length > 1e-6f ? p + out / length * maskCutawayDst : p;
        mesh.Vertices.push_back(space.InverseTransformPoint(past));
    }
    // Vertex 0 is the eye. Three outline points give the triangles (0,1,2) and (0,2,3).
    for (size_t i = 0; i < triangles; ++i) {
        mesh.Triangles.push_back(0);
        mesh.Triangles.push_back(static_cast<uint32_t>(i + 1));
        mesh.Triangles.push_back(static_cast<uint32_t>(i + 2));
    }
}

void FieldOfView::OnLateUpdate() {
    if (UpdateViewMesh) DrawFieldOfView();
}

DM_REGISTER(FieldOfView) {
    engine::RegisterComponent<FieldOfView>("FieldOfView")
        .Field("viewOffset", &FieldOfView::viewOffset)
        .Field("viewRadius", &FieldOfView::viewRadius)
        .Field("viewAngle", &FieldOfView::viewAngle)
        .Field("targetMask", &FieldOfView::targetMask)
        .Field("obstacleMask", &FieldOfView::obstacleMask)
        .Field("meshResolution", &FieldOfView::meshResolution)
        .Field("edgeResolveIterations", &FieldOfView::edgeResolveIterations)
        .Field("edgeDstThreshold", &FieldOfView::edgeDstThreshold)
        .Field("maskCutawayDst", &FieldOfView::maskCutawayDst)
        .Field("UpdateViewMesh", &FieldOfView::UpdateViewMesh)
        .Field("UpdateDelay", &FieldOfView::UpdateDelay)
        .Field("viewMeshFilter", &FieldOfView::viewMeshFilter);
}
