/*
 * Exposes its row list to the component registry and keeps one empty ResourcesChange listener
 * while enabled.
 */
#include "game/ui/UIResources.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameBase.h"
#include "game/ui/UIResource.h"

DM_REGISTER(UIResources) {
    engine::RegisterComponent<UIResources>("UIResources").Field("Resources", &UIResources::Resources);
}

void UIResources::OnEnable() {
    // A non-zero handle means already subscribed, so a repeated enable adds nothing.
    if (!_listener) _listener = GameBase::ResourcesChange.Add([] {});
}

void UIResources::OnDisable() {
    if (_listener) GameBase::ResourcesChange.Remove(_listener);
    _listener = 0;
}
