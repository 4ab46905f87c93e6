// `aim`: drags a finger the way a player turns the view, until the view centre points at the
// target. How far the view turns per pixel of drag (and which way) is learnt from the view
// itself, so it works with whatever drag-to-turn the scene's camera set-up uses.
#include "engine/camera/Camera.h"
#include "engine/scene/World.h"
#include "engine/input/Input.h"
#include "engine/script/SceneQuery.h"
#include "engine/script/ScriptRunner.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine::script {

namespace {
constexpr float TOLERANCE_DEGREES = 0.5f;
constexpr float START_GAIN = 4.0f; // pixels per degree before the view has answered
constexpr float MIN_GAIN = 0.05f, MAX_GAIN = 500.0f;
constexpr float MAX_STEP = 40.0f; // pixels per frame
constexpr float DAMPING = 0.7f;   // part of the error taken per frame, for views that lag
constexpr float EDGE = 0.05f;     // the finger lets go this close to the screen edge

// Yaw (right positive) and pitch (up positive) from the main camera's centre to the target.
bool AimError(const glm::vec3& target, glm::vec2& error, std::string& why) {
    Camera* cam = Camera::Main();
    if (!cam) {
        why = "no main camera";
        return false;
    }
    const Transform& t = cam->GetTransform();
    glm::vec3 local = t.InverseTransformDirection(target - t.Position());
    if (glm::dot(local, local) < 1e-10f) {
        why = "the target is at the camera";
        return false;
    }
    error.x = glm::degrees(std::atan2(local.x, local.z));
    error.y = glm::degrees(std::atan2(local.y, std::sqrt(local.x * local.x + local.z * local.z)));
    return true;
}

float Angle(const glm::vec2& error) { return std::sqrt(error.x * error.x + error.y * error.y); }

std::string Degrees(float d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", d);
    return buf;
}
} // namespace

bool ScriptRunner::StartAim(const Command& cmd) {
    if (!cmd.HasPoint) {
        std::string why;
        GameObject* o = FindObject(_world, cmd.Path, why);
        if (!o) {
            Fail(cmd, why);
            return false;
        }
        _aimTarget = o->GetTransform().Position();
    } else {
        _aimTarget = {cmd.Numbers[0], cmd.Numbers[1], cmd.Numbers[2]};
    }
    glm::vec2 error;
    std::string why;
    if (!AimError(_aimTarget, error, why)) {
        Fail(cmd, why);
        return false;
    }
    if (Angle(error) <= TOLERANCE_DEGREES) return false;
    _aimGain = {START_GAIN, START_GAIN};
    _aimDown = false;
    _aimLifting = false;
    _aimLastMove = {0.0f, 0.0f};
    _aimLastError = error;
    _elapsed = 0.0;
    _wait = Wait::Aim;
    return StepAim(cmd);
}

bool ScriptRunner::StepAim(const Command& cmd) {
    Input& input = _world.EnsureService<Input>();
    if (_aimLifting) return false; // the frame that lifted the finger has run
    if (_aimDown) _elapsed += WaitDelta();
    if (!cmd.HasPoint) {
        // A moving target is followed; one that is gone keeps its last place.
        std::string why;
        if (GameObject* o = FindObject(_world, cmd.Path, why)) _aimTarget = o->GetTransform().Position();
    }
    glm::vec2 error;
    std::string why;
    if (!AimError(_aimTarget, error, why)) {
        if (_aimDown) input.QueueFingerUp(AIM_FINGER, _aimFinger);
        Fail(cmd, why);
        return false;
    }
    if (_aimDown && Angle(error) <= TOLERANCE_DEGREES) {
        // Held past the tap time, so letting go is never taken for a tap.
        if (Time::UnscaledSeconds() - _aimDownTime < Input::TAP_TIME) return true;
        input.QueueFingerUp(AIM_FINGER, _aimFinger);
        _aimLifting = true;
        return true;
    }
    if (_elapsed + 1e-6 >= cmd.Timeout) {
        if (_aimDown) input.QueueFingerUp(AIM_FINGER, _aimFinger);
        Fail(cmd, "expected the view centre on the target, got " + Degrees(Angle(error)) +
                      " degrees off (timed out after " + Degrees(static_cast<float>(cmd.Timeout)) + " s)");
        return false;
    }
    if (!_aimDown) {
        _aimFinger = {Screen::Width() * 0.5f, Screen::Height() * 0.5f};
        input.QueueFingerDown(AIM_FINGER, _aimFinger);
        _aimDown = true;
        _aimDownTime = Time::UnscaledSeconds();
        _aimLastMove = {0.0f, 0.0f};
        _aimLastError = error;
        return true;
    }
    glm::vec2 move;
    for (int i = 0; i < 2; ++i) {
        float turned = _aimLastError[i] - error[i];
        if (std::fabs(_aimLastMove[i]) >= 0.5f && std::fabs(turned) > 0.02f) {
            float measured = _aimLastMove[i] / turned;
            float gain = (measured > 0) == (_aimGain[i] > 0) ? 0.5f * (_aimGain[i] + measured) : measured;
            _aimGain[i] = std::copysign(std::clamp(std::fabs(gain), MIN_GAIN, MAX_GAIN), gain);
        }
        move[i] = std::clamp(_aimGain[i] * error[i] * DAMPING, -MAX_STEP, MAX_STEP);
    }
    glm::vec2 next = _aimFinger + move;
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    if (next.x < w * EDGE || next.x > w * (1 - EDGE) || next.y < h * EDGE || next.y > h * (1 - EDGE)) {
        // Out of room: let go and take hold again at the centre, as a player would.
        input.QueueFingerUp(AIM_FINGER, _aimFinger);
        _aimDown = false;
        return true;
    }
    input.QueueFingerMove(AIM_FINGER, next);
    _aimFinger = next;
    _aimLastMove = move;
    _aimLastError = error;
    return true;
}

} // namespace engine::script
