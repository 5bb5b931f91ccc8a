#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

namespace Engine::Testing {

// Component-wise within the tolerance, reporting the component that is off.
inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5F) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Within 1e-4 per component: for results composed of several rotations and scales.
inline void ExpectAbout(const Vector3& actual, const Vector3& expected) { ExpectNear(actual, expected, 1e-4F); }

inline void ExpectColor(const Color& actual, const Color& expected, float tolerance = 1e-6F) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

} // namespace Engine::Testing
