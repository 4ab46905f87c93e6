/*
 * Turns the bike to zero pitch and roll but keeps its current heading, so it rises on the spot;
 * the game ends only when the turn completes.
 */
#include "game/items/OnBikeStandUp.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "game/core/GameBase.h"

DM_REGISTER(OnBikeStandUp) {
    engine::RegisterComponent<OnBikeStandUp>("OnBikeStandUp").Method("StandUp", &OnBikeStandUp::StandUp);
}

void OnBikeStandUp::StandUp() {
    float y = GetTransform().LocalEulerAngles().y;
    engine::Tween::LocalRotate(GetTransform(), {0.0f, y, 0.0f}, 0.6f).OnComplete([] { GameBase::EndGame(true, 100); });
}
