#pragma once
#include "game/items/PlayerTrigger.h"

// A pick-up worth one grenade.
class BombGasCan : public PlayerTrigger {
protected:
    void OnPlayerEnter(engine::Collider& other) override;
    bool MakesItsColliderATrigger() const override { return true; }
};
