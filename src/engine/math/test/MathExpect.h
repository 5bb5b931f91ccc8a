#pragma once

#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

namespace Engine::Testing {

// Component-wise within the tolerance, reporting the component that is off.
inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5F) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace Engine::Testing
