#pragma once
#include "engine/spline/Spline.h"

namespace engine {

class Transform;

// Keeps the nearest place on a spline to a target (its own object when none is set),
// refreshed after every frame's updates, so readers see a cached projection.
class SplineProjector : public Component {
public:
    Spline* Path = nullptr;      // the Spline on this object when none is set
    Transform* Target = nullptr; // this object's transform when none is set

    void SetSpline(Spline* spline);
    void SetTarget(Transform* target);
    // Projects now rather than waiting for the end of the frame.
    void Project();

    double Percent() const { return _result.Percent; }
    const SplineSample& Result() const { return _result; }

    void OnCreate() override;
    void OnStart() override { Project(); }
    void OnLateUpdate() override { Project(); }

private:
    SplineSample _result;
};

} // namespace engine
