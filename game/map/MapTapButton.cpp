/*
 * Turns taps into button presses: OnCreate subscribes to the Selected event of the Selectable on
 * the same object, the handler presses Button, and OnDestroy takes the subscription back if the
 * Selectable still exists.
 */
#include "game/map/MapTapButton.h"

#include "engine/input/Selectable.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"

DM_REGISTER(MapTapButton) {
    engine::RegisterComponent<MapTapButton>("MapTapButton").Field("Button", &MapTapButton::Button);
}

void MapTapButton::OnCreate() {
    _selectable = Owner().GetComponent<engine::Selectable>();
    if (!_selectable) return;
    _selectedId = _selectable->Selected.Add([this](engine::Selectable& s) {
        // A press, not a selection: the next tap presses again.
        s.Deselect();
        // Button may be unset; the tap is then deselected and nothing else happens.
        if (Button) Button->Press();
    });
}

void MapTapButton::OnDestroy() {
    if (_selectable && !_selectable->IsDestroyed()) _selectable->Selected.Remove(_selectedId);
}
