/*
 * Realigns the object with the main camera at intervals set by Delay.
 */
#include "game/ui/UIBillboard.h"

#include "engine/camera/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

DM_REGISTER(UIBillboard) { engine::RegisterComponent<UIBillboard>("UIBillboard").Field("Delay", &UIBillboard::Delay); }

void UIBillboard::OnLateUpdate() {
    _time -= engine::Time::DeltaTime();
    // With Delay 0 this passes on every frame that takes time.
    if (_time >= 0.0f) return;
    if (auto* camera = engine::Camera::Main()) {
        auto& view = camera->GetTransform();
        // Looks along the camera's direction, not at its position, so the object stays parallel to
        // the view.
        GetTransform().LookAt(GetTransform().Position() + view.Forward(), view.Up());
    }
    _time = Delay;
}
