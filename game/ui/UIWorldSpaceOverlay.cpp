/*
 * Turns the chosen depth comparison into the depth test of the canvases behind the listed
 * graphics, once at start.
 */
#include "game/ui/UIWorldSpaceOverlay.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

DM_REGISTER(UIWorldSpaceOverlay) {
    // Gives the comparisons their text names, for the desiredUIComparison field registered below.
    engine::EnumNames::Register<DepthComparison>({{"Never", DepthComparison::Never},
                                                  {"Less", DepthComparison::Less},
                                                  {"Equal", DepthComparison::Equal},
                                                  {"LessEqual", DepthComparison::LessEqual},
                                                  {"Greater", DepthComparison::Greater},
                                                  {"NotEqual", DepthComparison::NotEqual},
                                                  {"GreaterEqual", DepthComparison::GreaterEqual},
                                                  {"Always", DepthComparison::Always}});
    engine::RegisterComponent<UIWorldSpaceOverlay>("UIWorldSpaceOverlay")
        .Field("desiredUIComparison", &UIWorldSpaceOverlay::desiredUIComparison)
        .Field("uiElementsToApplyTo", &UIWorldSpaceOverlay::uiElementsToApplyTo);
}

void UIWorldSpaceOverlay::OnStart() {
    // An empty list stands for all graphics at or below this object, inactive ones included.
    if (uiElementsToApplyTo.empty()) uiElementsToApplyTo = Owner().GetComponentsInChildren<engine::Graphic>(true);
    for (auto* graphic : uiElementsToApplyTo) {
        auto* rect = graphic ? graphic->Rect() : nullptr;
        engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
        // The switch belongs to the canvas, so listing one graphic affects everything on the same
        // canvas. Graphics sharing a canvas just write the same value again.
        if (canvas) canvas->DepthTest = desiredUIComparison != DepthComparison::Always;
    }
}
