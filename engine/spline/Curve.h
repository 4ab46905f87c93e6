#pragma once
#include <glm/vec3.hpp>

#include <span>
#include <vector>

namespace engine {

// A curve through points (straight between them, or uniform Catmull-Rom whose ends borrow a
// mirrored neighbour so it starts and stops on its points) and a table of its length, so
// fractions of the length map to places on it. Splines and path tweens both walk one.
// The parameter u is a point index plus the way to the next point.
class Curve {
public:
    struct Sample {
        double U;
        double Length; // from the first point
        glm::vec3 Position;
    };

    // Copies the points (reusing the storage of an earlier build) and measures the curve
    // with samplesPerSegment samples between two points.
    void Build(std::span<const glm::vec3> points, bool catmullRom, int samplesPerSegment);

    int PointCount() const { return static_cast<int>(_points.size()); }
    bool CatmullRom() const { return _catmullRom; }
    const std::vector<Sample>& Samples() const { return _samples; }
    double Length() const { return _samples.empty() ? 0.0 : _samples.back().Length; }
    // Along the curve from the first point to point index.
    double LengthAtPoint(int index) const;

    glm::vec3 PointAt(double u) const;
    // Not normalised; along the next point somewhere else where the curve stands still.
    glm::vec3 TangentAt(double u) const;
    // The parameter at a fraction (0..1) of the length; by point count when the curve has none.
    double UAtFraction(double fraction) const;

private:
    std::vector<glm::vec3> _points;
    std::vector<Sample> _samples;
    bool _catmullRom = true;
    int _rate = 1;
};

} // namespace engine
