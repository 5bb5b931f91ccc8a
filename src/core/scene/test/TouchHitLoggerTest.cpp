#include "core/scene/TouchHitLogger.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>

namespace VT {
namespace {

TEST(TouchHitLoggerTest, NamesTheChainFromTheRootDown) {
    Engine::Runtime runtime(std::make_shared<Engine::ManualClock>());
    auto& root = Engine::GameObject::Create("A");
    auto& child = Engine::GameObject::Create("B");
    auto& grandchild = Engine::GameObject::Create("C");
    child.transform().SetParent(&root.transform());
    grandchild.transform().SetParent(&child.transform());
    EXPECT_EQ(Utils::UI::TouchHitLogger::GetParentTree(root.transform()), "A");
    EXPECT_EQ(Utils::UI::TouchHitLogger::GetParentTree(grandchild.transform()), "A > B > C");
}

} // namespace
} // namespace VT
