/*
 * Picks random positions around an origin and applies them to an object along with a random
 * rotation and scale. A point is first drawn in a local frame whose y axis stands for the normal,
 * then turned by the normal's rotation and moved to the origin. The sphere shape becomes a flat
 * ring when there is a normal and a full shell when there is none. All draws come from the
 * engine's shared random source.
 */
#include "framework/tools/SpawnAround.h"

#include "engine/random/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace framework {

namespace {

// Accepts the bounds in either order, so a minimum above its maximum still gives a valid range.
float Draw(float a, float b) { return engine::Random::Range(std::min(a, b), std::max(a, b)); }

glm::vec3 Draw(const glm::vec3& a, const glm::vec3& b) { return {Draw(a.x, b.x), Draw(a.y, b.y), Draw(a.z, b.z)}; }

// The rotation taking +y onto the normal.
glm::quat NormalFrame(const glm::vec3& normal) {
    float len = glm::length(normal);
    // A normal too short to have a direction means no tilt, and also avoids dividing by zero.
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    return glm::rotation(glm::vec3(0, 1, 0), normal / len);
}

// A uniform draw from a shell between radii: uniform in area (2D) or volume (3D).
float ShellRadius(float rmin, float rmax, int dims) {
    // A minimum above the maximum is lowered to it, so radii 3 and 1 give exactly 1. Negative
    // radii become 0.
    rmin = std::max(0.0f, std::min(rmin, rmax));
    rmax = std::max(rmin, rmax);
    float u = engine::Random::Value();
    // Area grows with the square of the radius, so a plain draw would crowd the centre. Radii 1
    // and 3 with u = 0.5 give the square root of 5, about 2.24, not 2.
    if (dims == 2) return std::sqrt(rmin * rmin + u * (rmax * rmax - rmin * rmin));
    float a = rmin * rmin * rmin, b = rmax * rmax * rmax;
    return std::cbrt(a + u * (b - a));
}

glm::vec3 InCubeShell(const glm::vec3& minSize, const glm::vec3& maxSize) {
    // Sizes are full edge lengths, so they are halved: sizes 2 and 4 leave a hole reaching 1 and
    // an area reaching 2 on each side.
    glm::vec3 outer = glm::max(glm::abs(maxSize), glm::abs(minSize)) * 0.5f;
    glm::vec3 inner = glm::abs(minSize) * 0.5f;
    glm::vec3 p{0.0f};
    // Rejection is cheap while the hole is small; after the tries, push the point out of
    // the hole along the axis where it is closest to a face.
    for (int tries = 0; tries < 16; ++tries) {
        p = {Draw(-outer.x, outer.x), Draw(-outer.y, outer.y), Draw(-outer.z, outer.z)};
        // An axis with no extent at all (a flat area) does not take part in the hole test.
        bool inHole = true;
        // Being past the hole on one axis is enough to be outside it. A flat axis would pass with
        // 0 >= 0 and let every point through, so it is skipped.
        for (int i = 0; i < 3; ++i)
            if (outer[i] > 0.0f && std::abs(p[i]) >= inner[i]) inHole = false;
        if (!inHole) return p;
    }
    int axis = 0;
    float best = 1e9f;
    for (int i = 0; i < 3; ++i) {
        float room = outer[i] - inner[i];
        // An axis without space between hole and outer face cannot take the point out into the
        // shell.
        if (room <= 0.0f) continue;
        float gap = inner[i] - std::abs(p[i]);
        if (gap < best) {
            best = gap;
            axis = i;
        }
    }
    // Keeps the side the point was on: -0.7 with an inner half size of 1 becomes -1. Exactly 0
    // goes to the positive side.
    p[axis] = std::copysign(inner[axis], p[axis] == 0.0f ? 1.0f : p[axis]);
    return p;
}

} // namespace

glm::vec3 SpawnAroundPosition(const SpawnAroundProperties& props, const glm::vec3& origin) {
    glm::quat frame = NormalFrame(props.NormalAxis);
    bool planar = glm::length(props.NormalAxis) >= 1e-6f;
    glm::vec3 local{0.0f};
    if (props.Shape == SpawnAroundShapes::Cube) {
        local = InCubeShell(props.MinimumCubeBaseSize, props.MaximumCubeBaseSize);
    } else if (planar) {
        // The ring lies in the local xz plane, which the frame turns to be perpendicular to the
        // normal.
        float r = ShellRadius(props.MinimumSphereRadius, props.MaximumSphereRadius, 2);
        float angle = engine::Random::Range(0.0f, 6.28318530718f);
        local = {std::cos(angle) * r, 0.0f, std::sin(angle) * r};
    } else {
        local = engine::Random::OnUnitSphere() * ShellRadius(props.MinimumSphereRadius, props.MaximumSphereRadius, 3);
    }
    // Local y becomes the normal after the rotation below. Without a normal the offset has no
    // direction and is not used.
    if (planar) local.y += Draw(props.MinimumNormalAxisOffset, props.MaximumNormalAxisOffset);
    return origin + frame * local;
}

void ApplySpawnAroundProperties(engine::GameObject* obj, const glm::vec3& origin, const SpawnAroundProperties& props) {
    if (!obj) return;
    engine::Transform& t = obj->GetTransform();
    t.SetPosition(SpawnAroundPosition(props, origin));
    glm::quat rotation = props.AlignToNormal ? NormalFrame(props.NormalAxis) : glm::quat(1, 0, 0, 0);
    // The random turn is on the right, so it happens in the object's own frame before the tilt: a
    // turn about y spins the object around the normal.
    rotation = rotation * engine::Transform::Euler(Draw(props.MinimumRotation, props.MaximumRotation));
    t.SetRotation(rotation);
    if (props.UniformScale) {
        // Only the x bounds count here, and one draw serves all three axes to keep the proportions
        // equal.
        float s = Draw(props.MinimumScale.x, props.MaximumScale.x);
        t.SetLocalScale(glm::vec3(s));
    } else {
        t.SetLocalScale(Draw(props.MinimumScale, props.MaximumScale));
    }
}

DM_REGISTER(SpawnAround) {
    engine::EnumNames::Register<SpawnAroundShapes>(
        {{"Sphere", SpawnAroundShapes::Sphere}, {"Cube", SpawnAroundShapes::Cube}});
    using P = SpawnAroundProperties;
    engine::RegisterRecord<P>("SpawnAroundProperties")
        .Field("Shape", &P::Shape)
        .Field("NormalAxis", &P::NormalAxis)
        .Field("MinimumSphereRadius", &P::MinimumSphereRadius)
        .Field("MaximumSphereRadius", &P::MaximumSphereRadius)
        .Field("MinimumCubeBaseSize", &P::MinimumCubeBaseSize)
        .Field("MaximumCubeBaseSize", &P::MaximumCubeBaseSize)
        .Field("MinimumNormalAxisOffset", &P::MinimumNormalAxisOffset)
        .Field("MaximumNormalAxisOffset", &P::MaximumNormalAxisOffset)
        .Field("AlignToNormal", &P::AlignToNormal)
        .Field("MinimumRotation", &P::MinimumRotation)
        .Field("MaximumRotation", &P::MaximumRotation)
        .Field("UniformScale", &P::UniformScale)
        .Field("MinimumScale", &P::MinimumScale)
        .Field("MaximumScale", &P::MaximumScale);
}

} // namespace framework
