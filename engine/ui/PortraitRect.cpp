/*
 * Swaps an element's RectTransform between its landscape box and the portrait box held here. The
 * caller reports the current shape to Apply, which writes only when that differs from the shape
 * last applied and keeps the landscape values aside while portrait is in place.
 */
#include "engine/ui/PortraitRect.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

DM_REGISTER(PortraitRect) {
    RegisterComponent<PortraitRect>("PortraitRect")
        .Field("AnchorMin", &PortraitRect::AnchorMin)
        .Field("AnchorMax", &PortraitRect::AnchorMax)
        .Field("Pivot", &PortraitRect::Pivot)
        .Field("AnchoredPosition", &PortraitRect::AnchoredPosition)
        .Field("SizeDelta", &PortraitRect::SizeDelta);
}

void PortraitRect::Apply(RectTransform& rect, bool portrait) {
    int shape = portrait ? 1 : 0;
    if (shape == _shape) return;
    // A turn back from portrait skips this copy, since the rect then holds portrait values that
    // would overwrite the saved landscape box.
    if (_shape != 1) {
        // The content's box, as it stands before the first portrait layout.
        _landMin = rect.AnchorMin;
        _landMax = rect.AnchorMax;
        _landPivot = rect.Pivot;
        _landPos = rect.AnchoredPosition;
        _landSize = rect.SizeDelta;
    }
    _shape = shape;
    if (portrait) {
        rect.AnchorMin = AnchorMin;
        rect.AnchorMax = AnchorMax;
        rect.Pivot = Pivot;
        rect.AnchoredPosition = AnchoredPosition;
        rect.SizeDelta = SizeDelta;
    } else {
        rect.AnchorMin = _landMin;
        rect.AnchorMax = _landMax;
        rect.Pivot = _landPivot;
        rect.AnchoredPosition = _landPos;
        rect.SizeDelta = _landSize;
    }
}

} // namespace engine
