#include "game/map/MapDrag.h"

#include "engine/scene/World.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "game/map/MapCenterLimit.h"

DM_REGISTER(MapDrag) {
    engine::RegisterComponent<MapDrag>("MapDrag")
        .Field("Center", &MapDrag::Center)
        .Field("UnitsPerPixel", &MapDrag::UnitsPerPixel);
}

void MapDrag::OnUpdate() {
    if (!Center) return;
    auto& input = GetWorld().EnsureService<engine::Input>();
    for (const auto& finger : input.Fingers()) {
        if (finger.Up || finger.Down || finger.ScreenDelta == glm::vec2(0.0f)) continue;
        // The map moves with the finger: dragging up brings what lies ahead into view.
        glm::vec3 move(-finger.ScreenDelta.x * UnitsPerPixel, 0.0f, -finger.ScreenDelta.y * UnitsPerPixel);
        Center->GetTransform().Translate(move);
        // Clamped at once, so the camera never shows a frame outside the limits.
        if (auto* limit = Center->GetComponent<MapCenterLimit>()) limit->Clamp();
        break; // one finger pans
    }
}
