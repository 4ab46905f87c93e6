/*
 * Integrates the gyroscope's rate into a bounded shift each late step, logs it, and eases the
 * virtual camera towards its original offset plus that shift.
 */
#include "game/presentation/GyroCamera.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

// The constructor takes w first. Since q and -q are the same rotation, this equals (w, -x, -y, z).
glm::quat GyroCamera::GyroToEngine(const glm::quat& q) { return glm::quat(-q.w, q.x, q.y, -q.z); }

void GyroCamera::OnCreate() {
    _gyroOffset = glm::vec3(0.0f);
    _cinenema = Owner().GetComponent<engine::VirtualCamera>();
    // The resting offset is taken once, before any shift is added to it.
    if (_cinenema) _transposerOffset = _cinenema->FollowOffset;
    engine::Gyro::SetEnabled(true);
}

void GyroCamera::OnLateUpdate() {
    glm::vec3 rate = engine::Gyro::RotationRateUnbiased();
    float dt = engine::Time::DeltaTime();
    // Turning about y shifts x, and about x shifts y. Power must not be negative, as std::clamp
    // needs ordered bounds.
    _gyroOffset.x = std::clamp(_gyroOffset.x + dt * Speed * rate.y, -Power, Power);
    _gyroOffset.y = std::clamp(_gyroOffset.y + dt * Speed * rate.x, -Power, Power);
    _gyroOffset.z = 0.0f;

    int n = std::snprintf(_line.data(), _line.size(), "<color=#FF0000>[rotation]</color> (%.2f, %.2f, %.2f)",
                          _gyroOffset.x, _gyroOffset.y, _gyroOffset.z);
    // snprintf returns the untruncated length, so it is capped at the 95 characters the buffer can
    // hold.
    if (n > 0) engine::Log::Info(std::string_view(_line.data(), std::min<size_t>(n, _line.size() - 1)));

    if (!_cinenema) return;
    glm::vec3 target = _transposerOffset + _gyroOffset;
    // Capped at 1 so that a long frame lands on the target instead of overshooting.
    float t = std::clamp(Speed * dt, 0.0f, 1.0f);
    glm::vec3& offset = _cinenema->FollowOffset;
    offset += (target - offset) * t;
}

DM_REGISTER(GyroCamera) {
    engine::RegisterComponent<GyroCamera>("GyroCamera")
        .Field("Power", &GyroCamera::Power)
        .Field("Speed", &GyroCamera::Speed);
}
