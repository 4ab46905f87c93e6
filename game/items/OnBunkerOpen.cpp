/*
 * Treats the rotation the bunker has in content as its open pose, and turns back to it before
 * ending the game.
 */
#include "game/items/OnBunkerOpen.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "game/core/GameBase.h"

DM_REGISTER(OnBunkerOpen) {
    engine::RegisterComponent<OnBunkerOpen>("OnBunkerOpen")
        .Field("Bunker", &OnBunkerOpen::Bunker)
        .Method("OpenBunker", &OnBunkerOpen::OpenBunker);
}

void OnBunkerOpen::OnCreate() {
    if (!Bunker) return;
    // Must be read before the reset below, or the open pose would be lost.
    _rotation = Bunker->GetTransform().LocalEulerAngles();
    Bunker->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
}

void OnBunkerOpen::OpenBunker() {
    if (!Bunker) return;
    engine::Tween::LocalRotate(Bunker->GetTransform(), _rotation, 0.6f).OnComplete([] {
        GameBase::EndGame(true, 100);
    });
}
