/*
 * Turns a stretch of a spline into a strip of triangles, two vertices per cross-section. Each call
 * to Mesh compares the current settings and spline version with those noted by the last Rebuild,
 * and builds again only on a difference or for a local-space spline. Enabling and disabling add
 * and remove the component in RenderRegistry.
 */
#include "engine/spline/PathGenerator.h"

#include "engine/render/RenderRegistry.h"
#include "engine/scene/ComponentRegistry.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

void PathGenerator::OnCreate() {
    if (!Path) Path = Owner().GetComponent<Spline>();
}

void PathGenerator::OnEnable() { RenderRegistry::Enable(this); }
void PathGenerator::OnDisable() { RenderRegistry::Disable(this); }

// Only stores the range; the next Mesh call notices the change. A range that is empty or reversed
// after clamping gives an empty mesh.
void PathGenerator::SetClipRange(double from, double to) {
    ClipFrom = from;
    ClipTo = to;
}

bool PathGenerator::Dirty() const {
    if (!_built || _builtFrom != Path) return true;
    // A spline in local space moves with its object, so its world ribbon is never cached.
    if (Path && (Path->Version() != _builtVersion || Path->PointSpace == Space::Local)) return true;
    return _builtClipFrom != ClipFrom || _builtClipTo != ClipTo || _builtWidth != Width || _builtUvScale != UvScale ||
           _builtSlices != Slices;
}

const RibbonMesh& PathGenerator::Mesh() {
    // This must come before Dirty, which compares versions: the spline notices a changed point
    // count, type or sample rate only when it is queried.
    if (Path) Path->Length(); // brings the spline's table (and version) up to date
    if (Dirty()) Rebuild();
    return _mesh;
}

// The settings are noted before the early returns, so an empty result also counts as built and
// isn't retried every frame.
void PathGenerator::Rebuild() {
    _built = true;
    _builtFrom = Path;
    _builtClipFrom = ClipFrom;
    _builtClipTo = ClipTo;
    _builtWidth = Width;
    _builtUvScale = UvScale;
    _builtSlices = Slices;
    _mesh.Clear();
    if (!Path) return;
    double length = Path->Length();
    // Read after Length, since that call can itself raise the version.
    _builtVersion = Path->Version();
    double from = std::clamp(ClipFrom, 0.0, 1.0), to = std::clamp(ClipTo, 0.0, 1.0);
    if (length <= 0.0 || to <= from) return;

    // Rounds the clipped share up: 64 slices clipped to 0.25..0.5 give 16, hence 17 cross-sections
    // and 34 vertices.
    int count = std::max(1, static_cast<int>(std::ceil(std::max(1, Slices) * (to - from))));
    size_t vertices = static_cast<size_t>(count + 1) * 2;
    _mesh.Positions.reserve(vertices);
    _mesh.Normals.reserve(vertices);
    _mesh.Uvs.reserve(vertices);
    _mesh.Indices.reserve(static_cast<size_t>(count) * 6);
    for (int i = 0; i <= count; ++i) {
        double p = from + (to - from) * i / count;
        SplineSample s = Path->Evaluate(p);
        glm::vec3 right = glm::cross(s.Normal, s.Direction);
        // A normal parallel to the direction gives no sideways vector, so the X axis stands in.
        right = glm::length(right) > 1e-6f ? glm::normalize(right) : glm::vec3(1, 0, 0);
        glm::vec3 half = right * (Width * s.Size * 0.5f);
        // Measured from the start of the spline, not of the clip, so the texture stays put while
        // the clip range moves.
        float v = static_cast<float>(p * length) * UvScale;
        _mesh.Positions.push_back(s.Position - half);
        _mesh.Positions.push_back(s.Position + half);
        _mesh.Normals.push_back(s.Normal);
        _mesh.Normals.push_back(s.Normal);
        _mesh.Uvs.push_back({0.0f, v});
        _mesh.Uvs.push_back({1.0f, v});
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(count); ++i) {
        uint32_t l0 = 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        // With direction +Z and right +X, l0 to l1 crossed with l0 to r0 gives +Y, the side the
        // normal is on.
        _mesh.Indices.insert(_mesh.Indices.end(), {l0, l1, r0, r0, l1, r1});
    }
}

DM_REGISTER(PathGenerator) {
    RegisterComponent<PathGenerator>("PathGenerator")
        .Field("Spline", &PathGenerator::Path)
        .Field("Width", &PathGenerator::Width)
        .Field("Slices", &PathGenerator::Slices)
        .Field("ClipFrom", &PathGenerator::ClipFrom)
        .Field("ClipTo", &PathGenerator::ClipTo)
        .Field("UvScale", &PathGenerator::UvScale);
}

} // namespace engine
