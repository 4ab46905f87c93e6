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
    _builtPoints = static_cast<size_t>(-1);
    EnsureBuilt();
}

void Spline::EnsureBuilt() const {
    int rate = std::max(1, SampleRate);
    if (_builtPoints == Points.size() && _builtRate == rate && _builtType == Type) return;
    _builtPoints = Points.size();
    _builtRate = rate;
    _builtType = Type;
    ++_version;
    _table.clear();
    int n = PointCount();
    if (n < 2) return;
    _table.reserve(static_cast<size_t>((n - 1) * rate + 1));
    double length = 0;
    glm::vec3 previous = Points[0].Position;
    for (int i = 0; i < n - 1; ++i) {
        for (int k = 0; k < rate; ++k) {
            double u = i + static_cast<double>(k) / rate;
            glm::vec3 p = k == 0 ? Points[i].Position : CurvePoint(u);
            length += glm::length(p - previous);
            _table.push_back({u, length, p});
            previous = p;
        }
    }
    glm::vec3 last = Points[n - 1].Position;
    length += glm::length(last - previous);
    _table.push_back({static_cast<double>(n - 1), length, last});
}

glm::vec3 Spline::CurvePoint(double u) const {
    int n = PointCount();
    if (n == 0) return glm::vec3(0.0f);
    if (n == 1) return Points[0].Position;
    int i = std::clamp(static_cast<int>(std::floor(u)), 0, n - 2);
    float t = static_cast<float>(std::clamp(u - i, 0.0, 1.0));
    glm::vec3 p1 = Points[i].Position, p2 = Points[i + 1].Position;
    if (Type == SplineType::Linear) return p1 + (p2 - p1) * t;
    // The ends borrow a mirrored neighbour so the curve still starts and stops on its points.
    glm::vec3 p0 = i > 0 ? Points[i - 1].Position : p1 * 2.0f - p2;
    glm::vec3 p3 = i + 2 < n ? Points[i + 2].Position : p2 * 2.0f - p1;
    float t2 = t * t, t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

glm::vec3 Spline::CurveTangent(double u) const {
    int n = PointCount();
    if (n < 2) return glm::vec3(0.0f);
    int i = std::clamp(static_cast<int>(std::floor(u)), 0, n - 2);
    float t = static_cast<float>(std::clamp(u - i, 0.0, 1.0));
    glm::vec3 p1 = Points[i].Position, p2 = Points[i + 1].Position;
    glm::vec3 d = p2 - p1;
    if (Type == SplineType::CatmullRom) {
        glm::vec3 p0 = i > 0 ? Points[i - 1].Position : p1 * 2.0f - p2;
        glm::vec3 p3 = i + 2 < n ? Points[i + 2].Position : p2 * 2.0f - p1;
        d = 0.5f * ((p2 - p0) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t +
                    3.0f * (3.0f * p1 - p0 - 3.0f * p2 + p3) * t * t);
    }
    if (glm::length(d) > EPSILON) return d;
    // Coincident points: look for the next point that is somewhere else.
    for (int j = i + 1; j < n; ++j)
        if (glm::length(Points[j].Position - p1) > EPSILON) return Points[j].Position - p1;
    for (int j = i; j >= 0; --j)
        if (glm::length(p1 - Points[j].Position) > EPSILON) return p1 - Points[j].Position;
    return glm::vec3(0.0f);
}

double Spline::Length() const {
    EnsureBuilt();
    return _table.empty() ? 0.0 : _table.back().length;
}

double Spline::PercentToU(double percent) const {
    int n = PointCount();
    if (n < 2) return 0.0;
    percent = std::clamp(percent, 0.0, 1.0);
    double total = Length();
    if (total <= 0.0) return percent * (n - 1);
    double target = percent * total;
    auto it = std::lower_bound(_table.begin(), _table.end(), target,
                               [](const Sample& s, double len) { return s.length < len; });
    if (it == _table.begin()) return 0.0;
    if (it == _table.end()) return n - 1;
    const Sample& b = *it;
    const Sample& a = *(it - 1);
    double span = b.length - a.length;
    double f = span > 0.0 ? (target - a.length) / span : 0.0;
    return a.u + (b.u - a.u) * f;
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
    if (total <= 0.0) return static_cast<double>(index) / (n - 1);
    return _table[static_cast<size_t>(index * _builtRate)].length / total;
}

SplineSample Spline::SampleAt(double u, double percent) const {
    SplineSample s;
    s.Percent = percent;
    int n = PointCount();
    if (n == 0) {
        s.Position = ToWorldPoint(glm::vec3(0.0f));
        return s;
    }
    s.Position = ToWorldPoint(CurvePoint(u));
    int i = std::clamp(static_cast<int>(std::floor(u)), 0, n - 1);
    int j = std::min(i + 1, n - 1);
    float t = static_cast<float>(std::clamp(u - i, 0.0, 1.0));
    glm::vec3 normal = Points[i].Normal + (Points[j].Normal - Points[i].Normal) * t;
    s.Size = Points[i].Size + (Points[j].Size - Points[i].Size) * t;
    glm::vec3 tangent = ToWorldDirection(CurveTangent(u));
    if (glm::length(tangent) > EPSILON) s.Direction = glm::normalize(tangent);
    normal = ToWorldDirection(normal);
    if (glm::length(normal) > EPSILON) s.Normal = glm::normalize(normal);
    return s;
}

SplineSample Spline::Evaluate(double percent) const {
    percent = std::clamp(percent, 0.0, 1.0);
    return SampleAt(PercentToU(percent), percent);
}

SplineSample Spline::Project(const glm::vec3& worldPoint) const {
    EnsureBuilt();
    if (_table.size() < 2) return SampleAt(0.0, 0.0);
    glm::vec3 p = PointSpace == Space::Local ? GetTransform().InverseTransformPoint(worldPoint) : worldPoint;
    double bestDistance = INFINITY, bestLength = 0.0, bestU = 0.0;
    for (size_t k = 1; k < _table.size(); ++k) {
        const Sample& a = _table[k - 1];
        const Sample& b = _table[k];
        glm::vec3 ab = b.position - a.position;
        float len2 = glm::dot(ab, ab);
        float f = len2 > 0.0f ? std::clamp(glm::dot(p - a.position, ab) / len2, 0.0f, 1.0f) : 0.0f;
        glm::vec3 q = a.position + ab * f;
        float d = glm::dot(p - q, p - q);
        if (d < bestDistance) {
            bestDistance = d;
            bestLength = a.length + (b.length - a.length) * f;
            bestU = a.u + (b.u - a.u) * f;
        }
    }
    double total = _table.back().length;
    double percent = total > 0.0 ? bestLength / total : bestU / (PointCount() - 1);
    return SampleAt(bestU, std::clamp(percent, 0.0, 1.0));
}

double Spline::Travel(double percent, double distance) const {
    double total = Length();
    if (total <= 0.0) return distance > 0 ? 1.0 : (distance < 0 ? 0.0 : std::clamp(percent, 0.0, 1.0));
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
