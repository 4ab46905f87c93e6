#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Transform;
}

namespace framework {

class ProximityManager;

// An object the proximity manager switches on near the player and off away from it.
// DisabledByManager is set while the manager keeps the object switched off; an object
// switched off for any other reason is never switched on by the manager. When the manager
// switches an object back on, the mark is still set during the object's OnEnable hooks (so
// they can tell) and cleared right after.
class ProximityManaged : public engine::Component {
public:
    float EnableDistance = 35.0f;
    float DisableDistance = 40.0f;
    bool DisabledByManager = false;
};

// A scene component: every EvaluationFrequency seconds, switches each ProximityManaged
// object off beyond its DisableDistance from the target and back on within its
// EnableDistance. The target is Target when set, else the first active object tagged
// "Player" (looked up again while there is none). Every managed component of the world is
// looked at, including those on objects that were never active.
class ProximityManager : public engine::Component {
public:
    engine::Transform* Target = nullptr;
    bool AutomaticallySetPlayerAsTarget = true;
    float EvaluationFrequency = 0.5f; // seconds of scaled time; 0 every frame

    void SetTarget(engine::Transform* target) { Target = target; }
    // One pass now, whatever the frequency.
    void EvaluateDistance();

    void OnStart() override;
    void OnUpdate() override;

private:
    double _lastEvaluation = -1e9;
};

} // namespace framework
