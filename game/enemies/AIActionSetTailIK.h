#pragma once
#include "framework/ai/AIBrain.h"

class TailAnimator;

// Bends the tail onto its goal while the brain is in this action's state.
class AIActionSetTailIK : public framework::AIAction {
public:
    TailAnimator* Tail = nullptr;

    void Initialization() override;
    void PerformAction() override {}
    void OnEnterState() override;
    void OnExitState() override;
};
