#pragma once
#include "engine/scene/Component.h"

namespace framework {

class Character;

// A place where characters (re)appear: its position, facing its rotation.
class CheckPoint : public engine::Component {
public:
    // Puts the character here at once, with no speed left from before.
    void SpawnPlayer(Character& character) const;
};

} // namespace framework
