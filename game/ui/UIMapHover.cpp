/*
 * Finds the map place under the pointer each frame and moves the price preview to it. OnUpdate
 * starts from no place and fills one in only if every condition holds, so a drag, a widget or a
 * ride takes the preview away through the same Show call.
 */
#include "game/ui/UIMapHover.h"

#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/Selectable.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "game/map/Map.h"
#include "game/map/MapNode.h"

DM_REGISTER(UIMapHover) { engine::RegisterComponent<UIMapHover>("UIMapHover").Field("Map", &UIMapHover::Map); }

void UIMapHover::Show(MapNode* node) {
    MapNode* was = _hovered.Get();
    // Preview runs only when the place changes, so the price and fuel shown are those read as the
    // pointer came onto it.
    if (node == was) return;
    if (was) was->Preview(false, 0, 0);
    _hovered = node;
    if (node && Map) node->Preview(true, Map->PriceTo(*node), Map->FuelCount());
}

void UIMapHover::OnUpdate() {
    engine::Input& input = engine::Input::Get();
    engine::Camera* camera = engine::Camera::Main();
    MapNode* over = nullptr;
    // Nothing while a button is held (a drag pans the view), over a widget, or once the ride began.
    if (Map && camera && input.HasPointer() && input.ActiveFingerCount() == 0 && !Map->Busy() &&
        !GetWorld().EnsureService<engine::UiSystem>().IsOverUi(input.Pointer())) {
        if (engine::Selectable* hit = engine::Selectable::Pick(camera->ScreenPointToRay(input.Pointer())))
            over = hit->Owner().GetComponentInParent<MapNode>(); // the place or its marker
        // The current place and burned ones get no preview.
        if (over && (over->Current || over->IsBurned())) over = nullptr;
    }
    Show(over);
}
