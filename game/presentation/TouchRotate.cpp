/*
 * Follows the finger last put down and turns its drag into rotation. Input handlers record the
 * finger and its position, level events set the pause flag, and the fixed step applies the
 * movement since the previous step. Each result passes through ClampRotation before it reaches the
 * transform.
 */
#include "game/presentation/TouchRotate.h"

#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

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

void TouchRotate::OnEnable() {
    auto& input = engine::Input::Get();
    _downHandler = input.FingerDown.Add([this](const engine::Finger& f) { FingerDown(f); });
    _upHandler = input.FingerUp.Add([this](const engine::Finger&) { _hasFinger = false; });
    engine::EventBus::AddListener<framework::LevelEvent>(this);
}

void TouchRotate::OnDisable() {
    auto& input = engine::Input::Get();
    // The ids stored by OnEnable must be removed here, because the handlers capture this.
    input.FingerDown.Remove(_downHandler);
    input.FingerUp.Remove(_upHandler);
    engine::EventBus::RemoveListener<framework::LevelEvent>(this);
}

void TouchRotate::FingerDown(const engine::Finger& finger) {
    _hasFinger = true;
    // A new touch takes over from an earlier one and starts at its own position, so the object
    // does not jump.
    _finger = finger.Id;
    _fingerPosition = finger.ScreenPosition;
}

void TouchRotate::OnEvent(const framework::LevelEvent& event) {
    if (event.EventType == framework::LevelEventType::Pause) _paused = true;
    else if (event.EventType == framework::LevelEventType::UnPause) _paused = false;
}

void TouchRotate::OnFixedUpdate() {
    if (_paused || !_hasFinger) return;
    const engine::Finger* finger = engine::Input::Get().FindFinger(_finger);
    // The finger may no longer be known to the input; the drag then ends.
    if (!finger) {
        _hasFinger = false;
        return;
    }
    glm::vec2 delta = finger->ScreenPosition - _fingerPosition;
    float dt = engine::Time::DeltaTime();
    glm::quat q = GetTransform().LocalRotation();
    // Nudges the components directly and leaves normalizing to ClampRotation. From identity, 100
    // pixels right at Speed 0.15 and a 0.02 step adds 0.3 to y, about 33 degrees before the limit.
    q.x -= delta.y * Speed * dt;
    q.y += delta.x * Speed * dt;
    GetTransform().SetLocalRotation(ClampRotation(q, Limit));
    // The next delta starts here, so a still finger adds no turn.
    _fingerPosition = finger->ScreenPosition;
}

DM_REGISTER(TouchRotate) {
    engine::RegisterComponent<TouchRotate>("TouchRotate")
        .Field("Speed", &TouchRotate::Speed)
        .Field("Limit", &TouchRotate::Limit);
}
