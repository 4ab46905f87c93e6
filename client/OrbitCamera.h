#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace client {

// The debug camera used when the scene has no main camera: it circles a target point,
// turned by a mouse drag and moved in and out by the wheel.
class OrbitCamera {
public:
    static constexpr float MIN_PITCH = -10.0f; // degrees; a little below the horizon
    static constexpr float MAX_PITCH = 89.0f;
    static constexpr float DEGREES_PER_PIXEL = 0.3f;
    static constexpr float ZOOM_STEP = 0.9f; // distance factor per wheel notch

    glm::vec3 Target{0.0f};
    float Yaw = 0.0f;    // degrees about y; 0 looks along +z
    float Pitch = 30.0f; // degrees down from the horizon
    float Distance = 20.0f;
    float MinDistance = 1.0f;
    float MaxDistance = 2000.0f;

    // Frames a box of the scene: looks at its centre from far enough to see all of it.
    void Frame(const glm::vec3& boundsMin, const glm::vec3& boundsMax, float verticalFovDegrees, float aspect);
    // Takes over a view: circles the point the view looks at on the ground (y = groundY),
    // or a point 20 units ahead when it looks above the horizon.
    void FromView(const glm::vec3& eye, const glm::vec3& forward, float groundY = 0.0f);
    // Window pixels: a drag to the right turns the view right, a drag down looks more steeply down.
    void Drag(float dxPixels, float dyPixels);
    // Positive notches move in.
    void Zoom(float notches);

    glm::vec3 Forward() const;
    glm::vec3 Eye() const { return Target - Forward() * Distance; }
    // World to camera space (x right, y up, z forward), as the engine's cameras use.
    glm::mat4 View() const;
};

} // namespace client
