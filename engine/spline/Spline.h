#pragma once
#include "engine/scene/Component.h"
#include "engine/spline/Curve.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Where a spline's points live: in world space, or relative to the spline's own object
// (the curve then moves with the object).
enum class Space { World, Local };

enum class SplineType { CatmullRom, Linear };

struct SplinePoint {
    glm::vec3 Position{0.0f};
    glm::vec3 Normal{0.0f, 1.0f, 0.0f};
    float Size = 1.0f;
};

// The curve at one fraction of its length, in world space.
struct SplineSample {
    glm::vec3 Position{0.0f};
    glm::vec3 Direction{0.0f, 0.0f, 1.0f}; // unit tangent
    glm::vec3 Normal{0.0f, 1.0f, 0.0f};
    float Size = 1.0f;
    double Percent = 0.0;
};

// A curve through points. Fractions ("percents", 0..1) are measured along the length, so
// equal steps of percent cover equal distances. No points: everything is at the origin of the
// point space; one point: everything is at that point.
class Spline : public Component {
public:
    std::vector<SplinePoint> Points;
    SplineType Type = SplineType::CatmullRom;
    Space PointSpace = Space::World;
    // Samples per segment for the length table; more follow tight curves better.
    int SampleRate = 10;

    // Replaces the points and rebuilds.
    void SetPoints(std::span<const SplinePoint> points, Space space = Space::World);
    // After editing Points in place.
    void Rebuild();
    // Bumped by every rebuild, for the things that cache what they drew from the curve.
    uint32_t Version() const { return _version; }

    int PointCount() const { return static_cast<int>(Points.size()); }
    glm::vec3 PointPosition(int index) const;
    double PointPercent(int index) const;
    double Length() const;

    SplineSample Evaluate(double percent) const;
    // The nearest place on the curve to a world point.
    SplineSample Project(const glm::vec3& worldPoint) const;
    // The percent reached from `percent` after `distance` world units along the curve.
    double Travel(double percent, double distance) const;

    void OnCreate() override { Rebuild(); }

private:
    void EnsureBuilt() const;
    glm::vec3 ToWorldPoint(const glm::vec3& p) const;
    glm::vec3 ToWorldDirection(const glm::vec3& d) const;
    SplineSample SampleAt(double u, double percent) const;

    mutable Curve _curve;
    mutable std::vector<glm::vec3> _positions;
    mutable size_t _builtPoints = static_cast<size_t>(-1);
    mutable int _builtRate = 0;
    mutable SplineType _builtType = SplineType::CatmullRom;
    mutable uint32_t _version = 0;
};

} // namespace engine
