/*
 * Rights the bike with a tween, and once that has finished ends the level as won and starts the
 * ride away.
 */
#include "game/items/OnBikeStandUp.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "framework/characters/Character.h"
#include "framework/managers/LevelManager.h"
#include "game/core/GameBase.h"

DM_REGISTER(OnBikeStandUp) {
    engine::RegisterComponent<OnBikeStandUp>("OnBikeStandUp").Method("StandUp", &OnBikeStandUp::StandUp);
}

void OnBikeStandUp::StandUp() {
    // Only the heading is kept: a bike lying at (0, 130, 80) ends at (0, 130, 0).
    float y = GetTransform().LocalEulerAngles().y;
    engine::Tween::LocalRotate(GetTransform(), {0.0f, y, 0.0f}, 0.6f).OnComplete([this] {
        GameBase::EndGame(true, 100);
        RideOff();
    });
}

void OnBikeStandUp::RideOff() {
    // The survivor is on it now: the bike pulls away down its own heading under the results.
    if (auto* manager = framework::LevelManager::Instance(); manager && !manager->Players().empty())
        if (auto* player = manager->Players().front(); player && player->CharacterModel)
            player->CharacterModel->SetActive(false);
    engine::Transform& t = GetTransform();
    // Forward is read after the turn is done, so the ride follows the upright bike; InQuad starts
    // it slowly and lets it gather speed.
    engine::Tween::Move(t, t.Position() + t.Forward() * RIDE_DISTANCE, RIDE_SECONDS).SetEase(engine::Ease::InQuad);
}
