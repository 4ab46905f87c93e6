#pragma once
#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

namespace framework {

enum class SpawnAroundShapes { Sphere, Cube };

// Where and how an object is placed around an origin.
// Sphere: on the plane through the origin across NormalAxis, at a distance drawn between
// the two radii, then moved along NormalAxis by an offset drawn from its range. With a zero
// NormalAxis the point is anywhere in the spherical shell between the radii.
// Cube: inside the box of MaximumCubeBaseSize (full extents) and outside the box of
// MinimumCubeBaseSize, both centred on the origin with their y axis along NormalAxis.
struct SpawnAroundProperties {
    SpawnAroundShapes Shape = SpawnAroundShapes::Sphere;
    glm::vec3 NormalAxis{0.0f, 1.0f, 0.0f};
    float MinimumSphereRadius = 1.0f;
    float MaximumSphereRadius = 2.0f;
    glm::vec3 MinimumCubeBaseSize{1.0f, 0.0f, 1.0f};
    glm::vec3 MaximumCubeBaseSize{2.0f, 0.0f, 2.0f};
    float MinimumNormalAxisOffset = 0.0f;
    float MaximumNormalAxisOffset = 0.0f;
    // Turns the object's up axis onto NormalAxis before the random rotation.
    bool AlignToNormal = false;
    glm::vec3 MinimumRotation{0.0f}; // Euler degrees, each axis drawn on its own
    glm::vec3 MaximumRotation{0.0f};
    bool UniformScale = true; // draws one factor between the x of the two scales
    glm::vec3 MinimumScale{1.0f};
    glm::vec3 MaximumScale{1.0f};
};

// The point the properties give around origin (draws from the engine's global random).
glm::vec3 SpawnAroundPosition(const SpawnAroundProperties& props, const glm::vec3& origin);

// Places obj around origin and gives it its rotation and scale.
void ApplySpawnAroundProperties(engine::GameObject* obj, const glm::vec3& origin, const SpawnAroundProperties& props);

} // namespace framework
