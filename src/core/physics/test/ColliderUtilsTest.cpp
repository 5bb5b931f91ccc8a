/*
 * Checks the boundary points of ColliderUtils against a box collider, comparing each coordinate
 * with a small tolerance.
 */
#include "core/physics/ColliderUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>

namespace VT {
namespace {

struct ColliderUtilsTest : ::testing::Test {
    // Built anew for each test, before the test body creates its objects.
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};

    static void ExpectNear(const Engine::Vector3& actual, const Engine::Vector3& expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4F);
        EXPECT_NEAR(actual.y, expected.y, 1e-4F);
        EXPECT_NEAR(actual.z, expected.z, 1e-4F);
    }
};

// In the first case the x face gives 1 + 0.5 = 1.5, which is 0.7 from the target's 0.8; the z face
// also gives 1.5, which is 1.4 from 0.1, so the x face wins.
TEST_F(ColliderUtilsTest, TheNearestBoundaryIsOnTheNearerFacePushedOutByTheOffset) {
    Engine::GameObject& wall = Engine::GameObject::Create("Wall");
    auto* box = wall.AddComponent<Engine::BoxCollider>();
    box->setSize({2.0F, 2.0F, 2.0F});
    // Inside, nearer to +x.
    ExpectNear(ColliderUtils::GetNearestBoundary(*box, {0.8F, 0.5F, 0.1F}, 0.5F), {1.5F, 0.5F, 0.1F});
    // Nearer to -z.
    ExpectNear(ColliderUtils::GetNearestBoundary(*box, {0.1F, 0.0F, -0.9F}, 0.25F), {0.1F, 0.0F, -1.25F});
    // The desired point picks the side.
    ExpectNear(ColliderUtils::GetBoundary(*box, {0.2F, 0.0F, 0.9F}, true, 0.0F, Engine::Vector3{0.0F, 0.0F, -5.0F}),
               {0.2F, 0.0F, -1.0F});
}

} // namespace
} // namespace VT
