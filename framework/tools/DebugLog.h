#pragma once
#include "engine/core/Color.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Layers.h"

#include <glm/vec3.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace framework {

struct DebugLine {
    glm::vec3 From{0.0f};
    glm::vec3 To{0.0f};
    engine::Color Colour;
};

// The debug lines of one frame, for the renderer (a world service). Cleared as the next
// frame begins, so what the renderer reads after a step is that step's lines.
class DebugLines {
public:
    static constexpr size_t MAX_LINES = 4096;

    explicit DebugLines(engine::World& world);
    ~DebugLines();
    DebugLines(const DebugLines&) = delete;
    DebugLines& operator=(const DebugLines&) = delete;

    // Past MAX_LINES in one frame, further lines are dropped.
    void Add(const glm::vec3& from, const glm::vec3& to, const engine::Color& colour);
    const std::vector<DebugLine>& Lines() const { return _lines; }
    void Clear() { _lines.clear(); }

private:
    engine::World& _world;
    std::vector<DebugLine> _lines;
    int _hook = 0;
};

class DebugLog {
public:
    // "[t=12.345 f=678] text": game time with three decimals and the frame count.
    static std::string Format(std::string_view text);
    // Writes the formatted line to the engine log as information.
    static void Log(std::string_view text);

    // A physics ray cast; with draw, the ray (up to the hit, else its full length) is kept as
    // a debug line of this frame. The hit's Collider is nullptr when nothing was hit.
    static engine::RaycastHit DebugRaycast(const glm::vec3& origin, const glm::vec3& direction, float distance,
                                           engine::LayerMask mask, const engine::Color& colour, bool draw);
    // The current world's lines of this frame (empty without a world).
    static const std::vector<DebugLine>& Lines();
};

} // namespace framework
