#pragma once
#include "engine/events/EventBus.h"
#include "engine/scene/Component.h"
#include "framework/events/LevelEvent.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
struct Finger;
}

// Turns its object by a one-finger drag, and by the look keys or a stick, each physics step:
// yaw about the world's up and pitch about the object's own right, so the horizon never rolls,
// held within Limit degrees (x: pitch, y: yaw; z, the roll, stays 0). Dragging up turns the view
// up and dragging right turns it right; the stored invert preference flips the vertical. Still
// while the level is paused. A finger that lands on a button is the button's, and while one
// finger turns the view the others do not.
class TouchRotate : public engine::Component, public engine::EventListener<framework::LevelEvent> {
public:
    // Degrees of turn per pixel of drag at the stored sensitivity of 1.
    float Speed = 0.2f;
    // Degrees per second with a stick or a look key held fully, at sensitivity 1.
    float StickSpeed = 90.0f;
    glm::vec3 Limit{0.0f}; // degrees: pitch, yaw, roll
    // Set each frame by the aim (below 1 slows the turn while the ring is over a zombie).
    float TurnScale = 1.0f;

    // Clamps the rotation's angle about each axis (as 2 atan of the component over w).
    static glm::quat ClampRotation(const glm::quat& q, const glm::vec3& bounds);
    // The rotation of a view turned by yaw about up and then pitch about its right (degrees).
    static glm::quat YawPitch(float yawDegrees, float pitchDegrees);
    // Degrees turned per pixel of drag now: Speed at the stored sensitivity.
    float DegreesPerPixel() const;

    bool Paused() const { return _paused; }
    bool HasFinger() const { return _hasFinger; }

    void OnEnable() override;
    void OnDisable() override;
    void OnFixedUpdate() override;
    void OnEvent(const framework::LevelEvent& event) override;

private:
    void FingerDown(const engine::Finger& finger);
    void FingerUp(const engine::Finger& finger);
    void Turn(float yawDegrees, float pitchUpDegrees);

    bool _hasFinger = false;
    int _finger = 0; // id of the finger that turns the view, while _hasFinger
    bool _paused = false;
    glm::vec2 _fingerPosition{0.0f};
    engine::Subscription _fingerDown;
    engine::Subscription _fingerUp;
    engine::Subscription _levelEvents;
};
