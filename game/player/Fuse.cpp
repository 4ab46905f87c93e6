/*
 * Counts down from each enabling, makes its calls once, then destroys its object.
 */
#include "game/player/Fuse.h"

#include "engine/scene/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

void Fuse::OnEnable() {
    _left = Seconds;
    _burnt = false;
}

void Fuse::OnUpdate() {
    _left -= engine::Time::DeltaTime();
    if (!_burnt && _left <= 0.0f) {
        _burnt = true;
        OnBurn.Invoke();
    }
    // The count keeps falling below zero: with LingerSeconds at 0.5 the object goes once _left
    // reaches -0.5.
    if (_burnt && _left <= -LingerSeconds) GetWorld().Destroy(&Owner());
}

DM_REGISTER(Fuse) {
    engine::RegisterComponent<Fuse>("Fuse")
        .Field("Seconds", &Fuse::Seconds)
        .Field("OnBurn", &Fuse::OnBurn)
        .Field("LingerSeconds", &Fuse::LingerSeconds);
}
