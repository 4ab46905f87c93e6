/*
 * Projects a world point through the main camera and moves the element's transform to that pixel
 * plus an offset. The result also drives the rect's culled flag, so the layout that calls Place
 * must read the flag afterwards.
 */
#include "engine/ui/UIScreenAnchor.h"

#include "engine/camera/Camera.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UIScreenAnchor::Place() {
    auto* rt = Owner().GetComponent<RectTransform>();
    if (!rt) return;
    Camera* cam = Camera::Main();
    _visible = false;
    if (!cam) {
        if (!_warned) Log::Warning("[ui] screen anchor " + Owner().Path() + " has no main camera: it is hidden");
        _warned = true;
    } else {
        glm::vec3 point = (Target ? Target->Position() : glm::vec3(0.0f)) + WorldOffset;
        glm::vec3 s = cam->WorldToScreenPoint(point);
        // With a near plane of 0.3 the point needs a depth above 0.15; a point behind the camera
        // fails.
        _visible = s.z > cam->NearClipPlane * 0.5f;
        if (_visible) GetTransform().SetPosition({s.x + ScreenOffset.x, s.y + ScreenOffset.y, 0.0f});
    }
    rt->SetCulled(!_visible);
}

DM_REGISTER(UIScreenAnchor) {
    RegisterComponent<UIScreenAnchor>("UIScreenAnchor")
        .Field("Target", &UIScreenAnchor::Target)
        .Field("WorldOffset", &UIScreenAnchor::WorldOffset)
        .Field("ScreenOffset", &UIScreenAnchor::ScreenOffset);
}

} // namespace engine
