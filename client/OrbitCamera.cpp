/*
 * Holds a view as a target, two angles and a distance, and derives the direction, eye and matrix
 * from them on request. Frame and FromView set this state from a box or an existing view, and Drag
 * and Zoom then change it within the limits. Frame leaves the angles as they are.
 */
#include "client/OrbitCamera.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace client {

void OrbitCamera::Frame(const glm::vec3& boundsMin, const glm::vec3& boundsMax, float verticalFovDegrees,
                        float aspect) {
    Target = (boundsMin + boundsMax) * 0.5f;
    // Half the diagonal is the radius of the sphere round the box; the floor keeps a single point
    // from giving a zero distance.
    float radius = std::max(glm::length(boundsMax - boundsMin) * 0.5f, 0.5f);
    float halfFov = glm::radians(std::max(verticalFovDegrees, 1.0f)) * 0.5f;
    // The narrower of the two field angles decides.
    float half = std::min(halfFov, std::atan(std::tan(halfFov) * std::max(aspect, 0.01f)));
    MaxDistance = std::max(MaxDistance, radius * 10.0f);
    // The sphere just touches the edge of the view when radius / distance = sin(half): radius 5
    // with a half angle of 30 degrees gives 10.
    Distance = std::clamp(radius / std::sin(half), MinDistance, MaxDistance);
}

void OrbitCamera::FromView(const glm::vec3& eye, const glm::vec3& forward, float groundY) {
    glm::vec3 f = glm::normalize(forward);
    // An eye 10 above the ground with f.y = -0.5 is 20 from the point it looks at. Nearly level
    // views would put that point extremely far away.
    float ahead = f.y < -0.05f ? (groundY - eye.y) / f.y : 20.0f;
    Distance = std::clamp(ahead, MinDistance, std::max(MaxDistance, ahead));
    MaxDistance = std::max(MaxDistance, Distance);
    Target = eye + f * Distance;
    Yaw = glm::degrees(std::atan2(f.x, f.z));
    Pitch = std::clamp(glm::degrees(std::asin(std::clamp(-f.y, -1.0f, 1.0f))), MIN_PITCH, MAX_PITCH);
}

void OrbitCamera::Drag(float dxPixels, float dyPixels) {
    Yaw += dxPixels * DEGREES_PER_PIXEL;
    Yaw = std::fmod(Yaw, 360.0f);
    Pitch = std::clamp(Pitch + dyPixels * DEGREES_PER_PIXEL, MIN_PITCH, MAX_PITCH);
}

void OrbitCamera::Zoom(float notches) {
    // Steps multiply, so two notches in leave 0.81 of the distance.
    Distance = std::clamp(Distance * std::pow(ZOOM_STEP, notches), MinDistance, MaxDistance);
}

glm::vec3 OrbitCamera::Forward() const {
    float yaw = glm::radians(Yaw), pitch = glm::radians(Pitch);
    return {std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
}

glm::mat4 OrbitCamera::View() const {
    glm::vec3 f = Forward();
    // A pitch short of 90 degrees keeps forward off the y axis, where this cross product would be
    // zero and could not be normalised.
    glm::vec3 r = glm::normalize(glm::cross(glm::vec3(0, 1, 0), f)); // x right of forward, y up
    glm::vec3 u = glm::cross(f, r);
    glm::vec3 eye = Eye();
    glm::mat4 m(1.0f);
    // Rows are the camera axes in world space.
    m[0][0] = r.x, m[1][0] = r.y, m[2][0] = r.z;
    m[0][1] = u.x, m[1][1] = u.y, m[2][1] = u.z;
    m[0][2] = f.x, m[1][2] = f.y, m[2][2] = f.z;
    m[3][0] = -glm::dot(r, eye);
    m[3][1] = -glm::dot(u, eye);
    m[3][2] = -glm::dot(f, eye);
    return m;
}

} // namespace client
