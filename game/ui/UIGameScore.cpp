/*
 * Holds one do-nothing subscription to GameBase::ResourcesChange while the component is enabled.
 */
#include "game/ui/UIGameScore.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "game/core/GameBase.h"

DM_REGISTER(UIGameScore) {
    engine::RegisterComponent<UIGameScore>("UIGameScore")
        .Field("Star1", &UIGameScore::Star1)
        .Field("Star2", &UIGameScore::Star2)
        .Field("Star3", &UIGameScore::Star3);
}

void UIGameScore::OnEnable() {
    if (!_listener) _listener = GameBase::ResourcesChange.Add([] {});
}

// Zeroing the handle lets OnDestroy call this again after a disable without a second Remove.
void UIGameScore::OnDisable() {
    if (_listener) GameBase::ResourcesChange.Remove(_listener);
    _listener = 0;
}
