#pragma once

// One hearing rule of a noise decision: a noise counts when it is at least this loud and
// comes from no farther than MaxDistance.
struct NoiseLevelDistance {
    float Level = 0.0f;
    float MaxDistance = 0.0f;
};
