/*
 * Checks where CameraFollow puts its camera after frames have run: at the target plus an offset,
 * with single axes replaceable by fixed values. Each test moves the transforms, runs frames and
 * compares positions, since the camera's position is only expected to change once frames pass.
 */
#include "RenderFixture.h"

#include "engine/core/Transform.h"
#include "engine/math/test/MathExpect.h"
#include "engine/render/CameraFollow.h"

#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

using CameraFollowTest = RenderFixture;

constexpr float Tolerance = 1e-4F;

TEST_F(CameraFollowTest, FollowsItsTargetAtTheOffsetHoldsStillWhenToldAndHoldsAnOverriddenAxis) {
    Transform& target = GameObject::Create("Target").transform();
    auto* camera = GameObject::Create("Camera").AddComponent<CameraFollow>();
    camera->setTarget(&target);
    camera->setOffset({0, 10, -5});
    target.setPosition({1, 0, 2});
    Frames();
    ExpectNear(camera->transform().position(), {1, 10, -3}, Tolerance);

    camera->setFollow(false);
    target.setPosition({4, 0, 4});
    Frames(3);
    ExpectNear(camera->transform().position(), {1, 10, -3}, Tolerance);

    camera->setFollow(true);
    // The override replaces the target's coordinate, not the camera's, so the offset still
    // applies: y is 2 + 10 = 12 although the target is at 7.
    camera->setTargetAxisOverrides(std::nullopt, 2.0F, std::nullopt);
    target.setPosition({4, 7, 6});
    Frames();
    ExpectNear(camera->transform().position(), {4, 12, 1}, Tolerance);
    ASSERT_TRUE(camera->targetAxisOverride(1).has_value());
    EXPECT_FALSE(camera->targetAxisOverride(0).has_value());

    // Empty optionals hand every axis back to the target, so y becomes 7 + 10 = 17.
    camera->setTargetAxisOverrides(std::nullopt, std::nullopt, std::nullopt);
    Frames();
    ExpectNear(camera->transform().position(), {4, 17, 1}, Tolerance);
}

TEST_F(CameraFollowTest, WithoutATargetItStaysWhereItIs) {
    auto* camera = GameObject::Create("Camera").AddComponent<CameraFollow>();
    camera->transform().setPosition({3, 3, 3});
    Frames(2);
    ExpectNear(camera->transform().position(), {3, 3, 3}, Tolerance);
}

} // namespace
} // namespace Engine::Testing
