#pragma once
#include "game/items/PlayerTrigger.h"

// Opens the mid-level upgrade offer once; the pile stays where it is.
class SupplyPile : public PlayerTrigger {
protected:
    void OnPlayerEnter(engine::Collider& other) override;
};
