#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Spline;
}

// Holds the spline on its own object.
class MapPath : public engine::Component {
public:
    engine::Spline* Spline() const { return _spline; }
    void OnCreate() override;

private:
    engine::Spline* _spline = nullptr;
};
