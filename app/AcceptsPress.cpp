/*
 * Goes through the world's components until one passes the checks on its own state, its canvas and
 * its reach.
 */
#include "app/AcceptsPress.h"

#include "engine/scene/World.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

bool AcceptsPress(engine::World& world) {
    auto* ui = world.GetService<engine::UiSystem>();
    // Without a UI system or a current event system the answer is no before a component is looked
    // at.
    if (!ui || !engine::EventSystem::Current()) return false;
    for (engine::Component* c : world.AllComponents()) {
        auto* target = dynamic_cast<engine::IPointerTarget*>(c);
        if (!target || !c->IsActiveAndEnabled() || !target->IsInteractable() ||
            !engine::UiSystem::GroupsInteractable(c->Owner()))
            continue;
        // On the screen, with nothing catching the finger over its centre.
        auto* rect = c->Owner().GetComponentInParent<engine::RectTransform>();
        // A target with no rect above it, or a rect with no canvas, is passed over.
        engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
        if (canvas && canvas->Mode == engine::CanvasMode::Screen && ui->Reaches(*c)) return true;
    }
    return false;
}
