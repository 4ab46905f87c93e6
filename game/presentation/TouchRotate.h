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

// Turns its object by a one-finger drag, each physics step, held within Limit degrees
// of the identity rotation about the local x, y and z axes. Dragging up tilts the object
// down about x; dragging right turns it right about y. Still while the level is paused.
class TouchRotate : public engine::Component, public engine::EventListener<framework::LevelEvent> {
public:
    float Speed = 0.15f;   // rotation gain per pixel of drag per second
    glm::vec3 Limit{0.0f}; // degrees about local x, y, z

    // Clamps the rotation's angle about each axis (as 2 atan of the component over w).
    static glm::quat ClampRotation(const glm::quat& q, const glm::vec3& bounds);

    bool Paused() const { return _paused; }
    bool HasFinger() const { return _hasFinger; }

    void OnEnable() override;
    void OnDisable() override;
    void OnFixedUpdate() override;
    void OnEvent(const framework::LevelEvent& event) override;

private:
    void FingerDown(const engine::Finger& finger);

    bool _hasFinger = false;
    int _finger = 0; // id of the finger last put down, while _hasFinger
    bool _paused = false;
    glm::vec2 _fingerPosition{0.0f};
    int _downHandler = 0;
    int _upHandler = 0;
};
