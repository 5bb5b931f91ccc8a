// The developer stand-in for the purchase system.

#include "devtools/menu/MockedBuySystem.h"

#include "engine/core/GameObject.h"
#include "testing/ManualRuntime.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace VT::MainMenuClasses::Model::BuySystemClasses {
namespace {

// Buys through the mocked system and records its events as strings in one list, so that their
// order can be compared as well as their content.
struct MockedBuySystemTest : ::testing::Test, Testing::ManualRuntime {};

TEST_F(MockedBuySystemTest, ABuySucceedsAtOnceBetweenTurningActiveAndIdle) {
    auto* system = Engine::GameObject::Create("Buy").AddComponent<MockedBuySystem>();
    EXPECT_EQ(MockedBuySystem::Instance, system);
    std::vector<std::string> seen;
    system->OnActive().Subscribe([&seen](bool on) { seen.push_back(on ? "active" : "idle"); });
    system->OnComplete().Subscribe([&seen](const std::string& id, Shop::BuyState state) {
        seen.push_back(id + (state == Shop::BuyState::Success ? " bought" : " not bought"));
    });
    system->Buy("gems_pack_1");
    EXPECT_EQ(seen, (std::vector<std::string>{"active", "gems_pack_1 bought", "idle"}));

    // A value cast past the named scenarios must make Buy throw before it raises anything; seen
    // was cleared, so even a lone "active" would show up.
    system->_scenario = static_cast<MockedBuySystem::Scenario>(1);
    seen.clear();
    EXPECT_THROW(system->Buy("gems_pack_1"), std::out_of_range);
    EXPECT_TRUE(seen.empty());
}

TEST_F(MockedBuySystemTest, WithoutListenersABuyRaisesNothingAndTheInstanceGoesWithItsObject) {
    Engine::GameObject& object = Engine::GameObject::Create("Buy");
    auto* system = object.AddComponent<MockedBuySystem>();
    EXPECT_NO_THROW(system->Buy("gems_pack_1"));
    // Destroys the object at once, so the static Instance can be checked on the next line without
    // running the runtime.
    Engine::Object::DestroyImmediate(&object);
    EXPECT_EQ(MockedBuySystem::Instance, nullptr);
}

} // namespace
} // namespace VT::MainMenuClasses::Model::BuySystemClasses
