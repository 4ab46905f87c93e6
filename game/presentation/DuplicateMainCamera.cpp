/*
 * Each late update switches this camera on or off by the quality setting and, while it is on,
 * keeps it attached to the main camera with the same field of view.
 */
#include "game/presentation/DuplicateMainCamera.h"

#include "engine/camera/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "game/core/GameOptions.h"

void DuplicateMainCamera::OnCreate() { _c = Owner().GetComponent<engine::Camera>(); }

int DuplicateMainCamera::StoredQuality() const { return GameOptions::Quality(); }

void DuplicateMainCamera::OnLateUpdate() {
    if (!_c) return;
    if (!AnyQuality && StoredQuality() < GameOptions::QUALITY_HIGH) {
        _c->SetEnabled(false);
        return;
    }
    _c->SetEnabled(true);
    engine::Camera* main = engine::Camera::Main();
    // If this camera is the main one, going on would make its transform its own parent.
    if (!main || main == _c) return;
    _c->FieldOfView = main->FieldOfView;
    auto& t = GetTransform();
    // Done only when the main camera has changed; after that the hierarchy carries this camera
    // along without further work.
    if (t.Parent() != &main->GetTransform()) {
        t.SetParent(&main->GetTransform(), false);
        t.SetLocalPosition(glm::vec3(0.0f));
        t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

DM_REGISTER(DuplicateMainCamera) {
    engine::RegisterComponent<DuplicateMainCamera>("DuplicateMainCamera")
        .Field("AnyQuality", &DuplicateMainCamera::AnyQuality);
}
