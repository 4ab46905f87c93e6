/*
 * Adds velocity times frame time to the object's position each update, so the speed does not
 * depend on the frame rate.
 */
#include "game/ui/ConstantVelocity.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

DM_REGISTER(ConstantVelocity) {
    engine::RegisterComponent<ConstantVelocity>("ConstantVelocity").Field("Velocity", &ConstantVelocity::Velocity);
}

void ConstantVelocity::OnUpdate() {
    auto& t = GetTransform();
    t.SetPosition(t.Position() + Velocity * engine::Time::DeltaTime());
}
