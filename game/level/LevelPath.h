#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Spline;
}

// The level's path: the spline on the same object, along which the player walks.
class LevelPath : public engine::Component {
public:
    engine::Spline* Path = nullptr;

    void OnCreate() override;
};
