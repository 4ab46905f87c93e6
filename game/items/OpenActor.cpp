/*
 * Turns the target between its rotation at creation and RotateValues, which is a local rotation in
 * itself and not an offset from the start.
 */
#include "game/items/OpenActor.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Tween.h"

DM_REGISTER(OpenActor) {
    engine::RegisterComponent<OpenActor>("OpenActor")
        .Field("Target", &OpenActor::Target)
        .Field("Rotate", &OpenActor::Rotate)
        .Field("RotateValues", &OpenActor::RotateValues)
        .Method("SetOpen", &OpenActor::SetOpen);
}

void OpenActor::OnCreate() {
    // The fallback to the own object comes first, because the closed rotation is read from Target
    // next.
    if (!Target) Target = &Owner();
    _startRotation = Target->GetTransform().LocalEulerAngles();
}

void OpenActor::SetOpen(bool open) {
    if (!Rotate || !Target) return;
    // A close right after an open must not fight the opening turn.
    engine::Tween::KillTarget(*Target);
    engine::Tween::LocalRotate(Target->GetTransform(), open ? RotateValues : _startRotation, TURN_TIME);
}
