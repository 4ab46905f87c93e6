/*
 * Shows one place of the map and passes its selection and clicks to the active map through
 * MapBase. Circle colour, the point marker and the fuel number reflect whether the node is
 * current, possible, selected or burnt. Burnt is final: nothing here clears it, and SetSelected
 * and Preview then do nothing. Running tweens are found again by id, so a new look can replace the
 * one in progress.
 */
#include "game/map/MapNode.h"

#include "engine/input/Selectable.h"
#include "engine/model/ModelRenderer.h"
#include "engine/render/MaterialField.h"
#include "engine/render/Renderers.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "engine/spline/Spline.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/map/MapBase.h"
#include "game/map/MapNodePlacer.h"

#include <string>

DM_REGISTER(MapNode) {
    engine::RegisterComponent<MapNode>("MapNode")
        .Field("Current", &MapNode::Current)
        .Field("Burning", &MapNode::Burning)
        .Field("ActiveColor", &MapNode::ActiveColor)
        .Field("NormalColor", &MapNode::NormalColor)
        .Field("NotColor", &MapNode::NotColor)
        .Field("PossibleColor", &MapNode::PossibleColor)
        .Field("CurrentColor", &MapNode::CurrentColor)
        .Field("Button", &MapNode::Button)
        .Field("Circle", &MapNode::Circle)
        .Field("Point", &MapNode::Point)
        .Field("PathNormal", &MapNode::PathNormal)
        .Field("PathActive", &MapNode::PathActive)
        .Field("MapBurning", &MapNode::MapBurning)
        .Field("Gaz", &MapNode::Gaz)
        .Field("Paths", &MapNode::Paths)
        .Field("Model", &MapNode::Model)
        .Method("OnClick", &MapNode::OnClick)
        .Method("SetSelected", &MapNode::SetSelected)
        .Method("SetActive", &MapNode::SetActive)
        .Method("UpdateUI", &MapNode::UpdateUI)
        .Method("Possible", &MapNode::Possible)
        .Method("Burn", &MapNode::Burn);
}

void MapNode::OnCreate() {
    _selectable = Owner().GetComponent<engine::Selectable>();
    if (_selectable) {
        _selectedId = _selectable->Selected.Add([this](engine::Selectable&) {
            // A burnt node never asks the map.
            if (!_burned) SetSelected(true);
        });
        // Losing the selection changes nothing by itself; the look goes back only through
        // SetSelected(false), which calls Deselect in turn.
        _deselectedId = _selectable->Deselected.Add([](engine::Selectable&) {});
    }
    if (Button) _clickId = Button->OnClick.Add([this] { OnClick(); });
    if (Burning) Burning->SetActive(false);
}

// The selectable and the button may have been destroyed before this node, so each is checked
// before its listener is removed.
void MapNode::OnDestroy() {
    if (_selectable && !_selectable->IsDestroyed()) {
        _selectable->Selected.Remove(_selectedId);
        _selectable->Deselected.Remove(_deselectedId);
    }
    if (Button && !Button->IsDestroyed()) Button->OnClick.Remove(_clickId);
}

void MapNode::OnClick() { MapBase::OnClick(this); }

// Goes through the selectable instead of calling SetSelected, so a current or burnt node, whose
// selectable is disabled, refuses the press.
bool MapNode::Press() {
    if (!_selectable || !_selectable->IsActiveAndEnabled()) return false;
    _selectable->Select();
    return true;
}

engine::Color MapNode::CircleColor() const { return Circle ? Circle->Tint : engine::Color{}; }

void MapNode::SetCircleColor(engine::Color c) {
    if (Circle) Circle->Tint = c;
}

void MapNode::TweenCircle(engine::Color to) {
    if (!Circle) return;
    engine::Image* circle = Circle;
    // Ends the previous colour change, which would otherwise write to the same tint. The id is the
    // node, while the pulse from Possible uses the circle, so the pulse goes on.
    engine::Tween::Kill(static_cast<const void*>(this));
    engine::Tween::ColorTo([circle] { return circle->Tint; }, [circle](engine::Color c) { circle->Tint = c; }, to,
                           LOOK_TIME)
        .SetTarget(&circle->Owner())
        .SetId(static_cast<const void*>(this));
}

void MapNode::SetPointShown(bool shown) {
    if (Point) Point->Owner().SetActive(shown);
}

void MapNode::FadePoint(bool in) {
    if (!Point) return;
    // A fade still running the other way would undo this one.
    engine::Tween::Kill(static_cast<const void*>(Point));
    // Fading in activates the object first, or nothing would be seen; fading out deactivates it
    // only when the fade has completed.
    if (in) {
        SetPointShown(true);
        engine::Tween::Fade(*Point, 1.0f, LOOK_TIME).SetId(static_cast<const void*>(Point));
        return;
    }
    engine::CanvasGroup* point = Point;
    engine::Tween::Fade(*Point, 0.0f, LOOK_TIME).SetId(static_cast<const void*>(Point)).OnComplete([point] {
        point->Owner().SetActive(false);
    });
}

// Shows the price marker without choosing the place, so _selected stays as it is and the map is
// not told. The number is left alone on hiding, and fades out with the marker.
void MapNode::Preview(bool shown, int require, int total) {
    if (_selected || _burned || Current) return; // a chosen place keeps its marker
    if (shown) SetGaz(require, total);
    FadePoint(shown);
}

// Changes the look, then tells the map. A burnt node ignores deselection too, since Burn has
// already hidden its marker.
void MapNode::SetSelected(bool select) {
    if (_burned) return;
    if (select) {
        FadePoint(true);
        TweenCircle(ActiveColor);
        MapBase::SetSelected(this, true);
    } else {
        TweenCircle(_possible ? PossibleColor : NormalColor);
        FadePoint(false);
        MapBase::SetSelected(this, false);
        if (_selectable) _selectable->Deselect();
    }
    // Written last: while the map handles the call above, _selected still holds the old value.
    _selected = select;
}

// Sets the look at once, without tweens. Current wins over possible, and a selected node keeps its
// marker.
void MapNode::UpdateUI() {
    if (!_selected && Point) {
        Point->Alpha = 0.0f;
        SetPointShown(false);
    }
    if (Current) {
        if (_selectable) _selectable->SetEnabled(false);
        SetCircleColor(CurrentColor);
    } else {
        SetCircleColor(_possible ? PossibleColor : NormalColor);
    }
}

void MapNode::Possible() {
    if (Circle) {
        auto& t = Circle->GetTransform();
        // Loops without end, one second each way. The target is taken from the scale at the time
        // of the call: a circle at 1 swings between 1 and 1.2, and a second call in mid-swing
        // would start from a larger size.
        engine::Tween::Scale(t, t.LocalScale() * 1.2f, 1.0f)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetId(static_cast<const void*>(Circle));
    }
    _possible = true;
    UpdateUI();
}

// Has to run before the graph scan, because the tag that takes the place out of the graph sits on
// the placer and is read there. The model keeps its own materials when Model or MapBurning is not
// set.
void MapNode::Burn() {
    if (_selectable) _selectable->SetEnabled(false);
    _burned = true;
    if (Burning) Burning->SetActive(true);
    SetPointShown(false);
    if (Model && MapBurning) {
        for (auto* r : Model->GetComponentsInChildren<engine::MeshRenderer>(true)) r->SetSharedMaterial(MapBurning);
        for (auto* r : Model->GetComponentsInChildren<engine::ModelRenderer>(true)) r->SetSharedMaterial(MapBurning);
    }
    // Out of the map graph at its next scan.
    if (_node) _node->Owner().SetTag("Untagged");
}

// The colour tells whether the ride can be paid: needing 6 with 5 on hand gives NotColor, while
// exactly 6 gives ActiveColor. The number counts up from 0 on every call, whatever was shown
// before.
void MapNode::SetGaz(int require, int total) {
    if (!Gaz) return;
    engine::Text* gaz = Gaz;
    engine::Tween::BlendableColorTo([gaz] { return gaz->Tint; }, [gaz](engine::Color c) { gaz->Tint = c; },
                                    total < require ? NotColor : ActiveColor, GAZ_TIME)
        .SetTarget(&gaz->Owner());
    engine::Tween::Int([] { return 0; }, [gaz](int v) { gaz->SetNumber(v); }, require, GAZ_TIME)
        .SetTarget(&gaz->Owner());
}

// UpdateUI comes second so that activating the current node does not make it selectable: it
// disables the selectable again.
void MapNode::SetActive(bool active) {
    if (_selectable) _selectable->SetEnabled(active);
    UpdateUI();
}

// The marker rises for 0.5 seconds and starts to shrink at 0.4, so it is gone after 0.9. It ends
// at scale 0 while its object stays active.
void MapNode::RaisePoint() {
    if (!Point) return;
    auto& point = Point->GetTransform();
    engine::Tween::LocalMove(point, {0.0f, 3.0f, 0.0f}, 0.5f);
    engine::Tween::Scale(point, 0.0f, 0.5f).SetDelay(0.4f);
}
