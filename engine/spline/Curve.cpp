/*
 * Stores control points and, in one pass, a table of summed straight distances between samples
 * along the curve through them. Build has to come first: PointAt and TangentAt compute straight
 * from the stored points at a parameter u, while LengthAtPoint and UAtFraction read the table. A
 * caller turns a fraction of length into u with UAtFraction, then passes u to PointAt or
 * TangentAt.
 */
#include "engine/spline/Curve.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float EPSILON = 1e-6f;
} // namespace

// Fewer than two points leave the table empty, which makes Length() zero. Otherwise point i sits
// at table index i * _rate, which LengthAtPoint relies on: 3 points at rate 10 give 21 samples,
// with the middle point at index 10.
void Curve::Build(std::span<const glm::vec3> points, bool catmullRom, int samplesPerSegment) {
    _points.assign(points.begin(), points.end());
    _catmullRom = catmullRom;
    _rate = std::max(1, samplesPerSegment);
    _samples.clear();
    const int n = PointCount();
    if (n < 2) return;
    _samples.reserve(static_cast<size_t>((n - 1) * _rate + 1));
    double length = 0;
    glm::vec3 previous = _points[0];
    for (int i = 0; i < n - 1; ++i) {
        for (int k = 0; k < _rate; ++k) {
            double u = i + static_cast<double>(k) / _rate;
            // Segment starts take the stored point itself, so no rounding from the polynomial
            // enters the table there.
            glm::vec3 p = k == 0 ? _points[static_cast<size_t>(i)] : PointAt(u);
            length += glm::length(p - previous);
            _samples.push_back({u, length, p});
            previous = p;
        }
    }
    glm::vec3 last = _points.back();
    length += glm::length(last - previous);
    _samples.push_back({static_cast<double>(n - 1), length, last});
}

double Curve::LengthAtPoint(int index) const {
    if (_samples.empty()) return 0.0;
    index = std::clamp(index, 0, PointCount() - 1);
    return _samples[static_cast<size_t>(index * _rate)].Length;
}

glm::vec3 Curve::PointAt(double u) const {
    const int n = PointCount();
    if (n == 0) return glm::vec3(0.0f);
    if (n == 1) return _points[0];
    // Stopping at n - 2 keeps a next point available. With 4 points, u = 3 gives segment 2 with t
    // = 1, which is the last point.
    int i = std::clamp(static_cast<int>(std::floor(u)), 0, n - 2);
    float t = static_cast<float>(std::clamp(u - i, 0.0, 1.0));
    glm::vec3 p1 = _points[static_cast<size_t>(i)], p2 = _points[static_cast<size_t>(i + 1)];
    if (!_catmullRom) return p1 + (p2 - p1) * t;
    glm::vec3 p0 = i > 0 ? _points[static_cast<size_t>(i - 1)] : p1 * 2.0f - p2;
    glm::vec3 p3 = i + 2 < n ? _points[static_cast<size_t>(i + 2)] : p2 * 2.0f - p1;
    float t2 = t * t, t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

glm::vec3 Curve::TangentAt(double u) const {
    const int n = PointCount();
    if (n < 2) return glm::vec3(0.0f);
    int i = std::clamp(static_cast<int>(std::floor(u)), 0, n - 2);
    float t = static_cast<float>(std::clamp(u - i, 0.0, 1.0));
    glm::vec3 p1 = _points[static_cast<size_t>(i)], p2 = _points[static_cast<size_t>(i + 1)];
    glm::vec3 d = p2 - p1;
    if (_catmullRom) {
        glm::vec3 p0 = i > 0 ? _points[static_cast<size_t>(i - 1)] : p1 * 2.0f - p2;
        glm::vec3 p3 = i + 2 < n ? _points[static_cast<size_t>(i + 2)] : p2 * 2.0f - p1;
        // This is the derivative by t of the cubic in PointAt, so a change to one formula must be
        // carried into the other.
        d = 0.5f * ((p2 - p0) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t +
                    3.0f * (3.0f * p1 - p0 - 3.0f * p2 + p3) * t * t);
    }
    if (glm::length(d) > EPSILON) return d;
    // Coincident points: look for the next point that is somewhere else.
    for (int j = i + 1; j < n; ++j)
        if (glm::length(_points[static_cast<size_t>(j)] - p1) > EPSILON) return _points[static_cast<size_t>(j)] - p1;
    // Nothing ahead differs, so the direction comes from the nearest earlier point that does,
    // still pointing forwards.
    for (int j = i; j >= 0; --j)
        if (glm::length(p1 - _points[static_cast<size_t>(j)]) > EPSILON) return p1 - _points[static_cast<size_t>(j)];
    return glm::vec3(0.0f);
}

double Curve::UAtFraction(double fraction) const {
    const int n = PointCount();
    if (n < 2) return 0.0;
    fraction = std::clamp(fraction, 0.0, 1.0);
    double total = Length();
    if (total <= 0.0) return fraction * (n - 1);
    double target = fraction * total;
    // Finds the first sample at or beyond the target, then interpolates from the one before. With
    // lengths 0, 2, 6 at u 0, 1, 2, fraction 0.5 targets 3, a quarter of the way from 2 to 6, so u
    // is 1.25.
    auto it = std::lower_bound(_samples.begin(), _samples.end(), target,
                               [](const Sample& s, double len) { return s.Length < len; });
    if (it == _samples.begin()) return 0.0;
    if (it == _samples.end()) return n - 1;
    const Sample& b = *it;
    const Sample& a = *(it - 1);
    double span = b.Length - a.Length;
    double f = span > 0.0 ? (target - a.Length) / span : 0.0;
    return a.U + (b.U - a.U) * f;
}

} // namespace engine
