#pragma once
#include "framework/characters/CharacterAbility.h"

namespace framework {

// Running: while on, the movement ability moves at RunSpeed instead of walking speed.
class CharacterRun : public CharacterAbility {
public:
    float RunSpeed = 10.0f;

    void RunStart();
    void RunStop();
    bool Running() const { return _running; }

    void ProcessAbility() override;
    void ResetAbility() override { RunStop(); }

protected:
    bool _running = false;
};

} // namespace framework
