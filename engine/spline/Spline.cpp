/*
 * Answers questions about a curve by fraction of its length, by point or by nearest position. The
 * points are copied into a Curve kept in their own space, and results are moved to world space on
 * the way out, so moving the object needs no rebuild. Queries that use the curve first call
 * EnsureBuilt, which refreshes it when needed; Evaluate and Project then both finish in SampleAt.
 */
#include "engine/spline/Spline.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float EPSILON = 1e-6f;
} // namespace

void Spline::SetPoints(std::span<const SplinePoint> points, Space space) {
    Points.assign(points.begin(), points.end());
    PointSpace = space;
    Rebuild();
}

void Spline::Rebuild() {
    // No real point count equals this value, so EnsureBuilt can't take its early return.
    _builtPoints = static_cast<size_t>(-1);
    EnsureBuilt();
}

// Compares only point count, rate and type. Moving a point in place changes none of them, so the
// old curve stays in use until Rebuild is called. It is const so that queries can call it, and
// writes only mutable members.
void Spline::EnsureBuilt() const {
    int rate = std::max(1, SampleRate);
    if (_builtPoints == Points.size() && _builtRate == rate && _builtType == Type) return;
    _builtPoints = Points.size();
    _builtRate = rate;
    _builtType = Type;
    ++_version;
    _positions.clear();
    for (const SplinePoint& p : Points) _positions.push_back(p.Position);
    _curve.Build(_positions, Type == SplineType::CatmullRom, rate);
}

double Spline::Length() const {
    EnsureBuilt();
    return _curve.Length();
}

glm::vec3 Spline::ToWorldPoint(const glm::vec3& p) const {
    return PointSpace == Space::Local ? GetTransform().TransformPoint(p) : p;
}

glm::vec3 Spline::ToWorldDirection(const glm::vec3& d) const {
    return PointSpace == Space::Local ? GetTransform().TransformDirection(d) : d;
}

glm::vec3 Spline::PointPosition(int index) const {
    if (Points.empty()) return ToWorldPoint(glm::vec3(0.0f));
    return ToWorldPoint(Points[std::clamp(index, 0, PointCount() - 1)].Position);
}

double Spline::PointPercent(int index) const {
    int n = PointCount();
    if (n < 2) return 0.0;
    index = std::clamp(index, 0, n - 1);
    double total = Length();
    // All points coincide, so the index decides: point 1 of 3 is at 0.5.
    if (total <= 0.0) return static_cast<double>(index) / (n - 1);
    return _curve.LengthAtPoint(index) / total;
}

// Expects the curve to be up to date already. Position follows the curve, while normal and size
// blend linearly between the two neighbouring points, even for Catmull-Rom. The given percent is
// passed through unchecked.
SplineSample Spline::SampleAt(double u, double percent) const {
    SplineSample s;
    s.Percent = percent;
    int n = PointCount();
    if (n == 0) {
        s.Position = ToWorldPoint(glm::vec3(0.0f));
        return s;
    }
    s.Position = ToWorldPoint(_curve.PointAt(u));
    // Unlike in Curve, the index may reach n - 1, so a single point works as both neighbours.
    int i = std::clamp(static_cast<int>(std::floor(u)), 0, n - 1);
    int j = std::min(i + 1, n - 1);
    float t = static_cast<float>(std::clamp(u - i, 0.0, 1.0));
    glm::vec3 normal = Points[i].Normal + (Points[j].Normal - Points[i].Normal) * t;
    s.Size = Points[i].Size + (Points[j].Size - Points[i].Size) * t;
    glm::vec3 tangent = ToWorldDirection(_curve.TangentAt(u));
    // A zero tangent leaves the default direction, +Z, instead of dividing by zero.
    if (glm::length(tangent) > EPSILON) s.Direction = glm::normalize(tangent);
    normal = ToWorldDirection(normal);
    if (glm::length(normal) > EPSILON) s.Normal = glm::normalize(normal);
    return s;
}

SplineSample Spline::Evaluate(double percent) const {
    percent = std::clamp(percent, 0.0, 1.0);
    EnsureBuilt();
    return SampleAt(_curve.UAtFraction(percent), percent);
}

// Tests every chord between neighbouring table samples, so the cost grows with points times sample
// rate. The winner's u goes back through SampleAt, so the returned position is on the curve
// itself, not on the chord.
SplineSample Spline::Project(const glm::vec3& worldPoint) const {
    EnsureBuilt();
    const auto& table = _curve.Samples();
    if (table.size() < 2) return SampleAt(0.0, 0.0);
    glm::vec3 p = PointSpace == Space::Local ? GetTransform().InverseTransformPoint(worldPoint) : worldPoint;
    double bestDistance = INFINITY, bestLength = 0.0, bestU = 0.0;
    for (size_t k = 1; k < table.size(); ++k) {
        const Curve::Sample& a = table[k - 1];
        const Curve::Sample& b = table[k];
        glm::vec3 ab = b.Position - a.Position;
        float len2 = glm::dot(ab, ab);
        // Clamping keeps the nearest place within the chord. From (0,0,0) to (4,0,0), the point
        // (1,3,0) gives 4 / 16 = 0.25, so q is (1,0,0) and the squared distance is 9.
        float f = len2 > 0.0f ? std::clamp(glm::dot(p - a.Position, ab) / len2, 0.0f, 1.0f) : 0.0f;
        glm::vec3 q = a.Position + ab * f;
        float d = glm::dot(p - q, p - q);
        // The strict comparison keeps the earliest place on a tie.
        if (d < bestDistance) {
            bestDistance = d;
            bestLength = a.Length + (b.Length - a.Length) * f;
            bestU = a.U + (b.U - a.U) * f;
        }
    }
    double total = table.back().Length;
    double percent = total > 0.0 ? bestLength / total : bestU / (PointCount() - 1);
    return SampleAt(bestU, std::clamp(percent, 0.0, 1.0));
}

double Spline::Travel(double percent, double distance) const {
    double total = Length();
    // Without length, any movement goes straight to the end it heads for.
    if (total <= 0.0) return distance > 0 ? 1.0 : (distance < 0 ? 0.0 : std::clamp(percent, 0.0, 1.0));
    // On a length of 20, going 5 from 0.5 gives 0.75, and going -15 stops at 0.
    return std::clamp(percent + distance / total, 0.0, 1.0);
}

DM_REGISTER(Spline) {
    EnumNames::Register<Space>({{"World", Space::World}, {"Local", Space::Local}});
    EnumNames::Register<SplineType>({{"CatmullRom", SplineType::CatmullRom}, {"Linear", SplineType::Linear}});
    RegisterRecord<SplinePoint>("SplinePoint")
        .Field("Position", &SplinePoint::Position)
        .Field("Normal", &SplinePoint::Normal)
        .Field("Size", &SplinePoint::Size);
    RegisterComponent<Spline>("Spline")
        .Field("Points", &Spline::Points)
        .Field("Type", &Spline::Type)
        .Field("Space", &Spline::PointSpace)
        .Field("SampleRate", &Spline::SampleRate);
}

} // namespace engine
