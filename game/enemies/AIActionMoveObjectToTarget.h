#pragma once
#include "framework/ai/AIBrain.h"

// Keeps an object (a marker, an effect) on the brain's target while the state runs.
class AIActionMoveObjectToTarget : public framework::AIAction {
public:
    engine::GameObject* Object = nullptr;

    void PerformAction() override;
};
