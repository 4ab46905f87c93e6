#include "game/presentation/TouchRotate.h"

#include "engine/scene/World.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameOptions.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

glm::quat TouchRotate::ClampRotation(const glm::quat& q, const glm::vec3& bounds) {
    // A half turn has w = 0; a tiny w of the same sign keeps the division finite and
    // lets the clamp bring the angle back inside the bounds.
    float w = std::abs(q.w) < 1e-6f ? std::copysign(1e-6f, q.w) : q.w;
    // Dividing by w leaves the tangent of half the angle per axis and cancels the quaternion's
    // length, so the input need not be normalized.
    glm::vec3 v(q.x / w, q.y / w, q.z / w);
    for (int i = 0; i < 3; ++i) {
        float bound = std::abs(bounds[i]);
        // A quarter turn about x gives x / w = 1, hence 90 degrees; a bound of 30 cuts it to 30,
        // stored as tan(15), about 0.268. A bound of 0 locks the axis.
        float angle = std::clamp(glm::degrees(2.0f * std::atan(v[i])), -bound, bound);
        v[i] = std::tan(glm::radians(angle) * 0.5f);
    }
    glm::vec4 r = glm::normalize(glm::vec4(v, 1.0f));
    return glm::quat(r.w, r.x, r.y, r.z);
}

glm::quat TouchRotate::YawPitch(float yawDegrees, float pitchDegrees) {
    return glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(pitchDegrees), glm::vec3(1, 0, 0));
}

float TouchRotate::DegreesPerPixel() const { return Speed * GameOptions::AimSensitivity(); }

void TouchRotate::OnEnable() {
    auto& input = engine::Input::Get();
    _fingerDown = input.FingerDown.Subscribe([this](const engine::Finger& f) { FingerDown(f); });
    _fingerUp = input.FingerUp.Subscribe([this](const engine::Finger& f) { FingerUp(f); });
    _levelEvents = engine::EventBus::Subscribe<framework::LevelEvent>(this);
}

void TouchRotate::OnDisable() {
    _fingerDown.Reset();
    _fingerUp.Reset();
    _levelEvents.Reset();
    _hasFinger = false;
}

void TouchRotate::FingerDown(const engine::Finger& finger) {
    // A second finger (firing, a button) must not snatch the view from the one aiming.
    if (_hasFinger && engine::Input::Get().FindFinger(_finger)) return;
    if (auto* ui = GetWorld().GetService<engine::UiSystem>(); ui && ui->PressTargetAt(finger.ScreenPosition)) return;
    _hasFinger = true;
    _finger = finger.Id;
    _fingerPosition = finger.ScreenPosition;
}

void TouchRotate::FingerUp(const engine::Finger& finger) {
    if (finger.Id == _finger) _hasFinger = false;
}

void TouchRotate::OnEvent(const framework::LevelEvent& event) {
    if (event.EventType == framework::LevelEventType::Pause) _paused = true;
    else if (event.EventType == framework::LevelEventType::UnPause) _paused = false;
}

void TouchRotate::Turn(float yawDegrees, float pitchUpDegrees) {
    // Yaw and pitch are read back from where the view looks, so a turn made by anyone else
    // (the self-aim) is where the next drag starts, and no roll can build up.
    glm::vec3 f = GetTransform().LocalRotation() * glm::vec3(0, 0, 1);
    float yaw = glm::degrees(std::atan2(f.x, f.z));
    float pitch = glm::degrees(std::asin(std::clamp(-f.y, -1.0f, 1.0f))); // positive looks down
    if (GameOptions::AimInvert()) pitchUpDegrees = -pitchUpDegrees;
    yaw = std::clamp(yaw + yawDegrees, -std::abs(Limit.y), std::abs(Limit.y));
    pitch = std::clamp(pitch - pitchUpDegrees, -std::abs(Limit.x), std::abs(Limit.x));
    GetTransform().SetLocalRotation(YawPitch(yaw, pitch));
}

void TouchRotate::OnFixedUpdate() {
    if (_paused) return;
    float scale = std::clamp(TurnScale, 0.0f, 1.0f);
    glm::vec2 turn(0.0f);
    if (_hasFinger) {
        if (const engine::Finger* finger = engine::Input::Get().FindFinger(_finger)) {
            // Screen y grows upwards: a finger moving up turns the view up.
            turn += (finger->ScreenPosition - _fingerPosition) * DegreesPerPixel();
            _fingerPosition = finger->ScreenPosition;
        } else {
            _hasFinger = false;
        }
    }
    glm::vec2 stick = engine::LookStick::Value();
    if (stick != glm::vec2(0.0f))
        turn += stick * StickSpeed * GameOptions::AimSensitivity() * engine::Time::DeltaTime();
    if (turn == glm::vec2(0.0f)) return;
    Turn(turn.x * scale, turn.y * scale);
}

DM_REGISTER(TouchRotate) {
    engine::RegisterComponent<TouchRotate>("TouchRotate")
        .Field("Speed", &TouchRotate::Speed)
        .Field("StickSpeed", &TouchRotate::StickSpeed)
        .Field("Limit", &TouchRotate::Limit)
        .Field("TurnScale", &TouchRotate::TurnScale);
}
