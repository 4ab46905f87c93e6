#pragma once
#include "game/items/PlayerTrigger.h"

namespace framework {
class FeedbackPlayer;
}

// The level's end point: the first player to arrive stops walking the path (EndPointReached). The level itself
// ends through whatever the content chains to it.
class BikeEndAction : public PlayerTrigger {
public:
    framework::FeedbackPlayer* UseFeedbacks = nullptr;

protected:
    void OnPlayerEnter(engine::Collider& other) override;
};
