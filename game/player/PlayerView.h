#pragma once
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class Player;

// The player body's companion: it only remembers its body.
class PlayerView : public engine::Component {
public:
    void SetPlayer(Player* player);
    Player* GetPlayer() const;

private:
    engine::Ref<Player> _player;
};
