/*
 * Converts points between world, viewport and screen for a perspective camera, and keeps the list
 * of enabled cameras that Main searches. The projections share one scale, 1 / tan(half the
 * vertical field of view), with x also divided by the aspect taken from Screen. The screen methods
 * rescale pixels and leave the rest to the viewport ones. The list holds raw pointers, so a camera
 * has to leave it through OnDisable before it goes away.
 */
#include "engine/camera/Camera.h"

#include "engine/core/Statics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Screen::SetSize(int width, int height) {
    // At least 1 each way, since Aspect and ScreenPointToRay divide by these.
    _width = std::max(1, width);
    _height = std::max(1, height);
}

std::vector<Camera*>& Camera::Enabled() {
    static std::vector<Camera*> cameras = [] {
        std::vector<Camera*> v;
        v.reserve(8);
        return v;
    }();
    return cameras;
}

Camera* Camera::Main() {
    for (auto* c : Enabled())
        if (c->IsMain) return c;
    return nullptr;
}

void Camera::OnEnable() {
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() { std::erase(Enabled(), this); }

float Camera::Aspect() const { return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()); }

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    glm::mat4 camToWorld = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // Only position and rotation go in, so a scaled object does not stretch the view.
    return glm::inverse(camToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
    float f = 1.0f / std::tan(glm::radians(FieldOfView) * 0.5f);
    float n = NearClipPlane, fa = FarClipPlane;
    glm::mat4 m(0.0f);
    m[0][0] = f / Aspect();
    m[1][1] = f;
    // With the term below and w = z, depth n gives (fa * n - n * fa) / (fa - n) = 0, and depth fa
    // gives fa / fa = 1.
    m[2][2] = fa / (fa - n);
    m[3][2] = -n * fa / (fa - n);
    m[2][3] = 1.0f; // w = z
    return m;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    float depth = view.z;
    // A point on the camera plane has no projection; keep it finite.
    float w = std::abs(depth) < 1e-6f ? 1e-6f : depth;
    float f = 1.0f / std::tan(glm::radians(FieldOfView) * 0.5f);
    float ndcX = view.x * f / Aspect() / w;
    // At a field of view of 90 degrees f is 1: a point 2 up and 4 ahead gives ndcY 0.5, so
    // viewport y 0.75.
    float ndcY = view.y * f / w;
    return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, depth};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * Screen::Width(), v.y * Screen::Height(), v.z};
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    float tanHalf = std::tan(glm::radians(FieldOfView) * 0.5f);
    glm::vec3 dirCam((viewport.x * 2.0f - 1.0f) * tanHalf * Aspect(), (viewport.y * 2.0f - 1.0f) * tanHalf, 1.0f);
    const Transform& t = GetTransform();
    glm::quat rot = t.Rotation();
    Ray ray;
    // dirCam has z = 1, so scaling it by NearClipPlane lands exactly on the near plane. This needs
    // the vector before it is normalized.
    ray.Origin = t.Position() + rot * (dirCam * NearClipPlane);
    ray.Direction = glm::normalize(rot * dirCam);
    return ray;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    return ViewportPointToRay({screen.x / Screen::Width(), screen.y / Screen::Height()});
}

DM_REGISTER(Camera) {
    RegisterComponent<Camera>("Camera")
        .Field("IsMain", &Camera::IsMain)
        .Field("FieldOfView", &Camera::FieldOfView)
        .Field("NearClipPlane", &Camera::NearClipPlane)
        .Field("FarClipPlane", &Camera::FarClipPlane)
        .Field("CullingMask", &Camera::CullingMask);
}

} // namespace engine

DM_RESET_STATICS(&engine::Screen::Reset);
