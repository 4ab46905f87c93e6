#include "game/map/MapCenterLimit.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

DM_REGISTER(MapCenterLimit) {
    engine::RegisterComponent<MapCenterLimit>("MapCenterLimit")
        .Field("ClampX", &MapCenterLimit::ClampX)
        .Field("MinX", &MapCenterLimit::MinX)
        .Field("MaxX", &MapCenterLimit::MaxX)
        .Field("ClampZ", &MapCenterLimit::ClampZ)
        .Field("MinZ", &MapCenterLimit::MinZ)
        .Field("MaxZ", &MapCenterLimit::MaxZ);
}

namespace {
// Below the minimum is tested first: with the minimum above the maximum, values below the
// minimum go to the minimum and every other value above the maximum to the maximum.
float Limit(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
} // namespace

void MapCenterLimit::Clamp() {
    auto& t = GetTransform();
    glm::vec3 p = t.Position();
    if (ClampX) p.x = Limit(p.x, MinX, MaxX);
    if (ClampZ) p.z = Limit(p.z, MinZ, MaxZ);
    t.SetPosition(p);
}
