/*
 * Keeps a Ref to the body that Player::OnCreate passes to its Attack view; GetPlayer returns null
 * until then.
 */
#include "game/player/PlayerView.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/player/Player.h"

void PlayerView::SetPlayer(Player* player) { _player = player; }
Player* PlayerView::GetPlayer() const { return _player.Get(); }

DM_REGISTER(PlayerView) { engine::RegisterComponent<PlayerView>("PlayerView"); }
