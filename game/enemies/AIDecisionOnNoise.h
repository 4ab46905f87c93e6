#pragma once
#include "framework/ai/AIBrain.h"
#include "game/enemies/NoiseLevelDistance.h"

#include <vector>

// True once per heard noise of a character: the brain's target becomes that character.
class AIDecisionOnNoise : public framework::AIDecision {
public:
    // Empty: every noise counts.
    std::vector<NoiseLevelDistance> Settings;

    void Initialization() override;
    bool Decide() override;
    void OnDestroy() override;

    void OnNoiseLevelEvent(engine::Transform* source, int channel, float level);

private:
    engine::Transform* _source = nullptr;
    bool _new = false;
    bool _registered = false;
};
