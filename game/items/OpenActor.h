#pragma once
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

// Opens and closes a pile's lid or door by turning it.
class OpenActor : public engine::Component {
public:
    static constexpr float TURN_TIME = 0.5f;

    engine::GameObject* Target = nullptr;
    bool Rotate = true;
    glm::vec3 RotateValues{0.0f};

    void SetOpen(bool open);
    glm::vec3 StartRotation() const { return _startRotation; }

    void OnCreate() override;

private:
    glm::vec3 _startRotation{0.0f};
};
