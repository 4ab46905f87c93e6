/*
 * Turns noise events into a one-time yes for the brain. The event handler filters a noise by
 * distance and level and stores its character's transform; the next Decide hands that over as the
 * target and answers true, and the call after it clears the stored source.
 */
#include "game/enemies/AIDecisionOnNoise.h"

#include "engine/scene/ComponentRegistry.h"
#include "framework/characters/Character.h"
#include "game/enemies/NoiseLevelEvent.h"

#include <glm/geometric.hpp>

void AIDecisionOnNoise::Initialization() {
    AIDecision::Initialization();
    NoiseLevelEvent::Register<AIDecisionOnNoise, &AIDecisionOnNoise::OnNoiseLevelEvent>(this);
    _registered = true;
}

void AIDecisionOnNoise::OnDestroy() {
    // The flag makes a component destroyed before Initialization skip this.
    if (_registered) NoiseLevelEvent::Unregister<AIDecisionOnNoise, &AIDecisionOnNoise::OnNoiseLevelEvent>(this);
    _registered = false;
}

void AIDecisionOnNoise::OnNoiseLevelEvent(engine::Transform* source, int, float level) {
    if (!source) return;
    if (!Settings.empty()) {
        float d = glm::distance(source->Position(), GetTransform().Position());
        bool heard = false;
        // One matching entry is enough. With distance and level entries (5, 1) and (20, 3), a
        // noise of level 2 at distance 10 is dropped, one of level 3 is heard.
        for (const auto& s : Settings)
            if (d <= s.MaxDistance && level >= s.Level) heard = true;
        if (!heard) return;
    }
    auto* character = source->Owner().GetComponentInParent<framework::Character>();
    if (!character) return;
    _source = &character->GetTransform();
    _new = true;
}

bool AIDecisionOnNoise::Decide() {
    if (_new && _source) {
        if (auto* brain = Brain()) brain->Target = _source;
        _new = false;
        return true;
    }
    _source = nullptr;
    _new = false;
    return false;
}

DM_REGISTER(AIDecisionOnNoise) {
    engine::RegisterComponent<AIDecisionOnNoise>("AIDecisionOnNoise")
        .Base<framework::AIDecision>()
        .Field("Settings", &AIDecisionOnNoise::Settings);
}
