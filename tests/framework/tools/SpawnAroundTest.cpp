/*
 * Places points and objects around a fixed origin many times and checks every sample against
 * geometric bounds. The tests subtract the origin from each returned position, so all limits apply
 * to the offset alone. The early tests call the position function directly with different shapes
 * and normals, and the last two run the full placement on a live object and read back its
 * transform. The fixture seeds the shared random generator before each test, so every run draws
 * the same samples.
 */
#include "framework/tools/SpawnAround.h"
#include "support/TestWorld.h"

#include "engine/random/Random.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace {

using framework::SpawnAroundProperties;
using framework::SpawnAroundShapes;

class SpawnAroundTest : public dmtest::WorldTest {
protected:
    // A fixed seed matters most for the spread checks, which need some samples to land close to
    // both radii.
    SpawnAroundTest() { engine::Random::InitState(11); }
    const glm::vec3 origin{10, 2, -5};
};

struct RingCase {
    const char* name;
    glm::vec3 normal;
    float minR, maxR, minOff, maxOff;
};

class SpawnAroundRingTest : public SpawnAroundTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(SpawnAroundRingTest, SpherePointsLieBetweenTheRadiiAcrossTheNormal) {
    const auto& c = GetParam();
    SpawnAroundProperties p;
    p.NormalAxis = c.normal;
    p.MinimumSphereRadius = c.minR;
    p.MaximumSphereRadius = c.maxR;
    p.MinimumNormalAxisOffset = c.minOff;
    p.MaximumNormalAxisOffset = c.maxOff;
    glm::vec3 n = glm::normalize(c.normal);
    // The start values lie outside any expected result, so the first sample replaces them.
    float nearest = 1e9f, farthest = 0;
    for (int i = 0; i < 500; ++i) {
        glm::vec3 d = framework::SpawnAroundPosition(p, origin) - origin;
        // Splits the offset into a part along the unit normal and a part across it. With normal
        // {1, 0, 0}, the offset (1.2, 0, 1.5) gives along 1.2 and across 1.5.
        float along = glm::dot(d, n);
        float across = glm::length(d - along * n);
        EXPECT_GE(along, c.minOff - 1e-4f);
        EXPECT_LE(along, c.maxOff + 1e-4f);
        EXPECT_GE(across, c.minR - 1e-4f);
        EXPECT_LE(across, c.maxR + 1e-4f);
        nearest = std::min(nearest, across);
        farthest = std::max(farthest, across);
    }
    // The whole ring is used, not one circle.
    EXPECT_LT(nearest, c.minR + 0.1f * (c.maxR - c.minR) + 1e-4f);
    // For radii 3 and 6 the samples must reach below 3.3 and above 5.7. With equal radii the
    // margin shrinks to the tolerance alone.
    EXPECT_GT(farthest, c.maxR - 0.1f * (c.maxR - c.minR) - 1e-4f);
}

// The slanted normal is not of unit length, so its offsets of -1 to 1 only hold if they are
// measured along the normalised axis.
INSTANTIATE_TEST_SUITE_P(Rings, SpawnAroundRingTest,
                         ::testing::Values(RingCase{"Ground", {0, 1, 0}, 3, 6, 0, 0},
                                           RingCase{"Wall", {1, 0, 0}, 1, 2, 0.5f, 1.5f},
                                           RingCase{"Slanted", {1, 1, 0}, 0, 4, -1, 1},
                                           RingCase{"Circle", {0, 1, 0}, 5, 5, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpawnAroundTest, WithoutANormalThePointIsAnywhereInTheShell) {
    SpawnAroundProperties p;
    // A zero normal cannot be normalised, which is why this case stands apart from the ring cases.
    p.NormalAxis = {0, 0, 0};
    p.MinimumSphereRadius = 2;
    p.MaximumSphereRadius = 3;
    float highest = 0;
    for (int i = 0; i < 300; ++i) {
        glm::vec3 d = framework::SpawnAroundPosition(p, origin) - origin;
        EXPECT_GE(glm::length(d), 2 - 1e-4f);
        EXPECT_LE(glm::length(d), 3 + 1e-4f);
        highest = std::max(highest, std::abs(d.y));
    }
    // A flat ring around the vertical axis would keep y at 0, so a height above 1 shows that the
    // points leave that plane.
    EXPECT_GT(highest, 1.0f);
}

TEST_F(SpawnAroundTest, CubePointsAreInsideTheOuterBoxAndOutsideTheInnerOne) {
    SpawnAroundProperties p;
    p.Shape = SpawnAroundShapes::Cube;
    // Cube sizes are full edge lengths: 6 by 8 allows 3 in x and 4 in z, and the inner 4 by 4
    // excludes 2 each way. One axis outside is enough, so (0.5, 3) passes and (1, 1) does not.
    p.MinimumCubeBaseSize = {4, 0, 4};
    p.MaximumCubeBaseSize = {6, 0, 8};
    for (int i = 0; i < 500; ++i) {
        glm::vec3 d = framework::SpawnAroundPosition(p, origin) - origin;
        EXPECT_LE(std::abs(d.x), 3 + 1e-4f);
        EXPECT_LE(std::abs(d.z), 4 + 1e-4f);
        EXPECT_NEAR(d.y, 0, 1e-4f);
        EXPECT_TRUE(std::abs(d.x) >= 2 - 1e-4f || std::abs(d.z) >= 2 - 1e-4f) << d.x << " " << d.z;
    }
}

TEST_F(SpawnAroundTest, TheObjectGetsItsPlaceRotationAndScale) {
    auto* o = Make("Zombie");
    SpawnAroundProperties p;
    p.MinimumSphereRadius = 1;
    p.MaximumSphereRadius = 2;
    p.MinimumRotation = {0, 30, 0};
    p.MaximumRotation = {0, 60, 0};
    p.MinimumScale = glm::vec3(0.8f);
    p.MaximumScale = glm::vec3(1.2f);
    for (int i = 0; i < 50; ++i) {
        // Reusing one object shows that values replace the earlier ones: adding 30 to 60 degrees
        // per pass would soon exceed the limit.
        framework::ApplySpawnAroundProperties(o, origin, p);
        auto& t = o->GetTransform();
        float r = glm::length(glm::vec2(t.Position().x - origin.x, t.Position().z - origin.z));
        EXPECT_GE(r, 1 - 1e-4f);
        EXPECT_LE(r, 2 + 1e-4f);
        glm::vec3 e = t.EulerAngles();
        EXPECT_NEAR(e.x, 0, 1e-3f);
        EXPECT_GE(e.y, 30 - 1e-3f);
        EXPECT_LE(e.y, 60 + 1e-3f);
        glm::vec3 s = t.LocalScale();
        // Exact equality is intended, because one factor must serve all three axes.
        EXPECT_EQ(s.x, s.y);
        EXPECT_EQ(s.y, s.z);
        EXPECT_GE(s.x, 0.8f);
        EXPECT_LE(s.x, 1.2f);
    }
}

TEST_F(SpawnAroundTest, AlignToNormalTurnsTheObjectsUpOntoTheNormal) {
    auto* o = Make("Lamp");
    SpawnAroundProperties p;
    p.NormalAxis = {1, 0, 0};
    p.AlignToNormal = true;
    framework::ApplySpawnAroundProperties(o, origin, p);
    glm::vec3 up = o->GetTransform().Up();
    EXPECT_NEAR(up.x, 1, 1e-4f);
    EXPECT_NEAR(up.y, 0, 1e-4f);
}

} // namespace
