#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

struct Ray {
    glm::vec3 Origin{0.0f};
    glm::vec3 Direction{0.0f, 0.0f, 1.0f}; // unit length
    glm::vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

// The size of the screen in pixels, set by the client (headless: 1280x720).
// Screen points have their origin at the bottom-left corner, y up.
class Screen {
public:
    static int Width() { return _width; }
    static int Height() { return _height; }
    static void SetSize(int width, int height);
    static void Reset() { SetSize(1280, 720); }

private:
    static inline int _width = 1280;
    static inline int _height = 720;
};

// A perspective camera looking along its transform's forward (+z), y up, x right.
class Camera : public Component {
public:
    bool IsMain = false;
    float FieldOfView = 60.0f; // vertical, degrees
    float NearClipPlane = 0.3f;
    float FarClipPlane = 1000.0f;
    // The layers it draws. A camera other than the main one draws them over the main one's
    // picture, with the depth cleared.
    LayerMask CullingMask = LayerMask::All();

    // The first enabled camera marked IsMain; nullptr when there is none.
    static Camera* Main();
    static const std::vector<Camera*>& AllCameras() { return Enabled(); }

    float Aspect() const;
    // World to camera space; camera space keeps x right, y up, z forward.
    glm::mat4 ViewMatrix() const;
    // Camera space to clip space of the same handedness: after the divide x and y
    // run -1..1 across the screen and z runs 0 at the near plane to 1 at the far one.
    // The renderer turns this into its API's clip space.
    glm::mat4 ProjectionMatrix() const;

    // Pixels from the bottom-left corner; z is the distance in front of the camera
    // along its forward axis (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // From the near plane through the screen point (pixels, bottom-left origin).
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    // The same with 0..1 viewport coordinates.
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

private:
    static std::vector<Camera*>& Enabled();
};

} // namespace engine
