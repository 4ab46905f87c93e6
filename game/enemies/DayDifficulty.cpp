#include "game/enemies/DayDifficulty.h"

#include <algorithm>

DayDifficulty DayDifficulty::Of(int level) {
    DayDifficulty d;
    if (level >= 3) d.Speed = 1.2f;
    if (level >= 6) d.Speed = 1.4f;
    if (level >= 3) d.BodyHealth = 30.0f;
    if (level >= 6) d.BodyHealth = 50.0f;
    // The second to the fifth day: half the crowd over half the ground.
    if (level >= 1 && level <= 4) {
        d.Crowd = 0.5;
        d.Radius = 0.5f;
    }
    if (level >= RISE_FROM) {
        const int days = level - RISE_FROM + 1;
        d.Speed = std::min(SPEED_CAP, 1.4f + SPEED_STEP * static_cast<float>(days));
        d.Crowd = std::min(CROWD_CAP, 1.0 + CROWD_STEP * days);
    }
    return d;
}
