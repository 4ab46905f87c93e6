/*
 * Switches marked objects off when they are far from a target and on again when they are near, in
 * timed passes. A pass first settles the target, dropping a destroyed one and searching by tag if
 * allowed, then measures every managed object against it. Without a target nothing changes state.
 */
#include "framework/tools/ProximityManager.h"

#include "engine/scene/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

#include <glm/geometric.hpp>

namespace framework {

void ProximityManager::OnStart() { EvaluateDistance(); }

void ProximityManager::OnUpdate() {
    double now = engine::Time::Seconds();
    // EvaluateDistance stamps the time itself, so a direct call also delays the next timed pass.
    // At 0.5, a pass at 10.0 is followed by one on the first update from 10.5 on.
    if (now - _lastEvaluation < EvaluationFrequency) return;
    EvaluateDistance();
}

void ProximityManager::EvaluateDistance() {
    _lastEvaluation = engine::Time::Seconds();
    if (Target && Target->Owner().IsDestroyed()) Target = nullptr;
    if (!Target && AutomaticallySetPlayerAsTarget) {
        for (auto* o : GetWorld().FindObjectsWithTag("Player"))
            if (o->ActiveInHierarchy()) {
                Target = &o->GetTransform();
                break;
            }
    }
    if (!Target) return;
    glm::vec3 target = Target->Position();
    // Straight over the world's component list: no list of our own to keep in step with
    // creation and destruction, and nothing allocated. Index loop: switching an object on
    // may create components.
    const auto& all = GetWorld().AllComponents();
    for (size_t i = 0; i < all.size(); ++i) {
        auto* m = dynamic_cast<ProximityManaged*>(all[i]);
        if (!m || m->IsDestroyed()) continue;
        engine::GameObject& object = m->Owner();
        float d = glm::distance(object.GetTransform().Position(), target);
        if (object.ActiveSelf()) {
            // The gap between the two distances prevents flicker. With 35 and 40, an object goes
            // off at 41, stays off at 37 and returns at 34. An EnableDistance above
            // DisableDistance would make objects between them toggle on every pass.
            if (d > m->DisableDistance) {
                // Marked before the switch, so code run by SetActive already sees the cause.
                m->DisabledByManager = true;
                object.SetActive(false);
            }
        } else if (m->DisabledByManager && d < m->EnableDistance) {
            object.SetActive(true);
            m->DisabledByManager = false;
        }
    }
}

DM_REGISTER(ProximityManager) {
    engine::RegisterComponent<ProximityManaged>("ProximityManaged")
        .Field("EnableDistance", &ProximityManaged::EnableDistance)
        .Field("DisableDistance", &ProximityManaged::DisableDistance)
        .Field("DisabledByManager", &ProximityManaged::DisabledByManager);
    engine::RegisterComponent<ProximityManager>("ProximityManager")
        .Field("Target", &ProximityManager::Target)
        .Field("AutomaticallySetPlayerAsTarget", &ProximityManager::AutomaticallySetPlayerAsTarget)
        .Field("EvaluationFrequency", &ProximityManager::EvaluationFrequency);
}

} // namespace framework
