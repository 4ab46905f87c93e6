#include "game/ui/UICanvas.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/map/MapButton.h"
#include "game/map/MapLabel.h"

DM_REGISTER(UICanvas) {
    engine::RegisterComponent<UICanvas>("UICanvas")
        .Field("Travel", &UICanvas::Travel)
        .Field("TravelBg", &UICanvas::TravelBg)
        .Field("FuelCount", &UICanvas::FuelCount)
        .Field("FuelRequire", &UICanvas::FuelRequire)
        .Field("Level", &UICanvas::Level)
        .Field("Menu", &UICanvas::Menu);
}

void UICanvas::SetActive(engine::GameObject* panel) {
    if (auto* old = _active.Get(); old && old != panel && !old->IsDestroyed()) old->SetActive(false);
    _active = panel;
    if (panel) panel->SetActive(true);
}
