/*
 * Stamps log text with game time and frame number, and collects coloured line segments for each
 * world. A ray cast asked to draw creates the world's line store on first use and adds its segment
 * there. The store empties itself through a hook on the Input phase, so lines last from one such
 * phase to the next.
 */
#include "framework/tools/DebugLog.h"

#include "engine/scene/World.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

#include <cstdio>
#include <glm/geometric.hpp>

namespace framework {

DebugLines::DebugLines(engine::World& world) : _world(world) {
    _lines.reserve(256);
    // The hook captures this, so it must not outlive the object; the destructor removes it by the
    // stored id.
    _hook = _world.AddPhaseHook(engine::Phase::Input, [this] { _lines.clear(); });
}

DebugLines::~DebugLines() { _world.RemovePhaseHook(_hook); }

void DebugLines::Add(const glm::vec3& from, const glm::vec3& to, const engine::Color& colour) {
    if (_lines.size() >= MAX_LINES) return;
    _lines.push_back({from, to, colour});
}

std::string DebugLog::Format(std::string_view text) {
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "[t=%.3f f=%lld] ", engine::Time::Seconds(),
                  static_cast<long long>(engine::Time::FrameCount()));
    std::string line(prefix);
    line.append(text);
    return line;
}

void DebugLog::Log(std::string_view text) { engine::Log::Info(Format(text)); }

engine::RaycastHit DebugLog::DebugRaycast(const glm::vec3& origin, const glm::vec3& direction, float distance,
                                          engine::LayerMask mask, const engine::Color& colour, bool draw) {
    engine::RaycastHit hit;
    if (!engine::World::HasCurrent()) return hit;
    bool found = engine::Physics::Raycast(origin, direction, distance, hit, mask);
    // A miss discards whatever the cast wrote, so callers get a default hit.
    if (!found) hit = {};
    if (draw) {
        float len = glm::length(direction);
        // A zero direction would divide by zero; the line then collapses to a point at origin.
        glm::vec3 dir = len > 1e-6f ? direction / len : glm::vec3(0.0f);
        glm::vec3 end = found ? hit.Point : origin + dir * distance;
        engine::World::Current().EnsureService<DebugLines>().Add(origin, end, colour);
    }
    return hit;
}

const std::vector<DebugLine>& DebugLog::Lines() {
    static const std::vector<DebugLine> none;
    if (!engine::World::HasCurrent()) return none;
    auto* lines = engine::World::Current().GetService<DebugLines>();
    return lines ? lines->Lines() : none;
}

} // namespace framework
