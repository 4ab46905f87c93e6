/*
 * Registers the map button and the map label, and turns an accepted press into calls to its two
 * listener lists.
 */
#include "game/map/MapButton.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/map/MapLabel.h"

DM_REGISTER(MapButton) {
    engine::RegisterComponent<MapButton>("MapButton")
        .Field("Interactable", &MapButton::Interactable)
        .Field("Calls", &MapButton::Calls)
        .Method("Press", &MapButton::Click);
    engine::RegisterComponent<MapLabel>("MapLabel")
        .Field("Text", &MapLabel::Text)
        .Field("TextColor", &MapLabel::TextColor);
}

// The result tells whether the listeners ran; Click drops it.
bool MapButton::Press() {
    if (!Interactable || !IsActiveAndEnabled()) return false;
    OnClick.Invoke();
    Calls.Invoke();
    return true;
}
