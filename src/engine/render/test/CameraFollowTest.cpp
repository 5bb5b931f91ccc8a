#include "RenderFixture.h"

#include "engine/core/Transform.h"
#include "engine/render/CameraFollow.h"

#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

using CameraFollowTest = RenderFixture;

void ExpectAt(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4F);
    EXPECT_NEAR(actual.y, expected.y, 1e-4F);
    EXPECT_NEAR(actual.z, expected.z, 1e-4F);
}

TEST_F(CameraFollowTest, FollowsItsTargetAtTheOffsetHoldsStillWhenToldAndHoldsAnOverriddenAxis) {
    Transform& target = GameObject::Create("Target").transform();
    auto* camera = GameObject::Create("Camera").AddComponent<CameraFollow>();
    camera->setTarget(&target);
    camera->setOffset({0, 10, -5});
    target.setPosition({1, 0, 2});
    Frames();
    ExpectAt(camera->transform().position(), {1, 10, -3});

    camera->setFollow(false);
    target.setPosition({4, 0, 4});
    Frames(3);
    ExpectAt(camera->transform().position(), {1, 10, -3});

    camera->setFollow(true);
    camera->setTargetAxisOverrides(std::nullopt, 2.0F, std::nullopt);
    target.setPosition({4, 7, 6});
    Frames();
    ExpectAt(camera->transform().position(), {4, 12, 1});
    ASSERT_TRUE(camera->targetAxisOverride(1).has_value());
    EXPECT_FALSE(camera->targetAxisOverride(0).has_value());

    camera->setTargetAxisOverrides(std::nullopt, std::nullopt, std::nullopt);
    Frames();
    ExpectAt(camera->transform().position(), {4, 17, 1});
}

TEST_F(CameraFollowTest, WithoutATargetItStaysWhereItIs) {
    auto* camera = GameObject::Create("Camera").AddComponent<CameraFollow>();
    camera->transform().setPosition({3, 3, 3});
    Frames(2);
    ExpectAt(camera->transform().position(), {3, 3, 3});
}

} // namespace
} // namespace Engine::Testing
