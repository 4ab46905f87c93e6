#pragma once
#include "engine/scene/Component.h"

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class VirtualCamera;
}

// Shifts the follow offset of the virtual camera on the same object as the phone is
// turned: the gyroscope's rate accumulates into a shift held within +-Power on x and y,
// and the camera eases towards the shifted offset.
class GyroCamera : public engine::Component {
public:
    float Power = 2.0f; // largest shift per axis, world units
    float Speed = 1.0f; // gain on the rotation rate, and easing rate per second
    // Off when a rig sets the follow offset itself every frame (the level's aim camera turns it
    // with the view): the shift is then only eased here and the rig adds Shift() to its offset.
    bool WritesFollowOffset = true;

    // A right-handed device attitude as the engine's left-handed rotation.
    static glm::quat GyroToEngine(const glm::quat& q);

    glm::vec3 GyroOffset() const { return _gyroOffset; }
    glm::vec3 TransposerOffset() const { return _transposerOffset; }
    // How far the camera has eased from the scene's offset towards GyroOffset().
    glm::vec3 Shift() const { return _shift; }

    void OnCreate() override;
    void OnLateUpdate() override;

private:
    void LogShift();

    engine::VirtualCamera* _cinenema = nullptr;
    glm::vec3 _transposerOffset{0.0f};
    glm::vec3 _gyroOffset{0.0f};
    glm::vec3 _shift{0.0f};
    // The log line is formatted in place and written only when its text changes: a phone held
    // still writes nothing, and a frame never allocates for it.
    std::array<char, 96> _line{};
    size_t _lineLength = 0;
};
