#pragma once
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

// A bunker door that starts closed; opening it ends the level in success. Bound in content.
class OnBunkerOpen : public engine::Component {
public:
    engine::GameObject* Bunker = nullptr;

    void OnCreate() override;
    void OpenBunker();

private:
    glm::vec3 _rotation{0.0f};
};
