/*
 * Caches the result of Spline::Project for the target's position, refreshing it at start, on each
 * late update and whenever the spline or target is set through its setter.
 */
#include "engine/spline/SplineProjector.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace engine {

void SplineProjector::OnCreate() {
    if (!Path) Path = Owner().GetComponent<Spline>();
}

void SplineProjector::SetSpline(Spline* spline) {
    Path = spline;
    Project();
}

void SplineProjector::SetTarget(Transform* target) {
    Target = target;
    Project();
}

void SplineProjector::Project() {
    // Without a spline the previous result stays readable.
    if (!Path) return;
    const Transform& t = Target ? *Target : GetTransform();
    _result = Path->Project(t.Position());
}

DM_REGISTER(SplineProjector) {
    RegisterComponent<SplineProjector>("SplineProjector")
        .Field("Spline", &SplineProjector::Path)
        .Field("Target", &SplineProjector::Target);
}

} // namespace engine
