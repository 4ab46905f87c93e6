#pragma once
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

namespace dmtest {

// Each axis within eps.
inline void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace dmtest
