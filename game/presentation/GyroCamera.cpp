/*
 * Integrates the gyroscope's rotation rate into a clamped offset, eases a second vector towards
 * it, and adds that to the follow offset read at creation. The sum is built each frame from the
 * saved offset, so the shift does not pile up in the virtual camera. Without a virtual camera the
 * shift is still computed for callers of Shift().
 */
#include "game/presentation/GyroCamera.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

// A quaternion and its negation are the same rotation, so this equals (w, -x, -y, z): turns about
// x and y are reversed and those about z are kept.
glm::quat GyroCamera::GyroToEngine(const glm::quat& q) { return glm::quat(-q.w, q.x, q.y, -q.z); }

void GyroCamera::OnCreate() {
    _gyroOffset = _shift = glm::vec3(0.0f);
    _cinenema = Owner().GetComponent<engine::VirtualCamera>();
    if (_cinenema) _transposerOffset = _cinenema->FollowOffset;
    engine::Gyro::SetEnabled(true);
}

void GyroCamera::OnLateUpdate() {
    glm::vec3 rate = engine::Gyro::RotationRateUnbiased();
    float dt = engine::Time::DeltaTime();
    // The axes cross over: turning about y shifts x, and turning about x shifts y. At Speed 1, a
    // rate of 0.5 over 0.02 s adds 0.01.
    _gyroOffset.x = std::clamp(_gyroOffset.x + dt * Speed * rate.y, -Power, Power);
    _gyroOffset.y = std::clamp(_gyroOffset.y + dt * Speed * rate.x, -Power, Power);
    _gyroOffset.z = 0.0f;
    LogShift();

    // Easing the shift alone is easing the offset towards the shifted one while the scene's
    // offset holds, and it stays right when a rig moves that offset under it.
    float t = std::clamp(Speed * dt, 0.0f, 1.0f);
    // At Speed 1 and 0.02 s this covers 2% of the remaining gap; the clamp makes a very long frame
    // land on the target instead of overshooting it.
    _shift += (_gyroOffset - _shift) * t;
    if (_cinenema && WritesFollowOffset) _cinenema->FollowOffset = _transposerOffset + _shift;
}

void GyroCamera::LogShift() {
    char line[sizeof(_line)];
    int n = std::snprintf(line, sizeof(line), "<color=#FF0000>[rotation]</color> (%.2f, %.2f, %.2f)", _gyroOffset.x,
                          _gyroOffset.y, _gyroOffset.z);
    if (n <= 0) return;
    // snprintf returns the length the full text would have had, so it is capped at what fits
    // before the terminator.
    size_t length = std::min<size_t>(static_cast<size_t>(n), sizeof(line) - 1);
    if (length == _lineLength && std::memcmp(line, _line.data(), length) == 0) return;
    std::memcpy(_line.data(), line, length);
    _lineLength = length;
    engine::Log::Info(std::string_view(_line.data(), _lineLength));
}

DM_REGISTER(GyroCamera) {
    engine::RegisterComponent<GyroCamera>("GyroCamera")
        .Field("Power", &GyroCamera::Power)
        .Field("Speed", &GyroCamera::Speed)
        .Field("WritesFollowOffset", &GyroCamera::WritesFollowOffset);
}
