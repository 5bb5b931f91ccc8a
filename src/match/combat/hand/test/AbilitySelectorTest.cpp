// The target selector's scan on the server, where bots drive it: u1 at the origin facing +z, u2 of the other
// team at (0, 0, 5) unless a case moves it.
#include "testing/match/HandFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "match/arena/LevelConfigurator.h"
#include "match/spells/AbilitySelector.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace VT::HandTest {
namespace {

using Gameplay::Model::AbilitySelector;
using TargetType = AbilitySelector::TargetType;

struct AbilitySelectorTest : HandFixture {
    void SetUp() override { StartHand(); }
    AbilitySelector* Selector() {
        return OnServer([&] { return u1->GetComponent<AbilitySelector>(); });
    }
    Engine::GameObject* Wall(Vector3 centre, const char* tag) {
        return OnServer([&] {
            Engine::GameObject& wall = Engine::GameObject::Create("Wall");
            wall.setLayer(LevelConfigurator::WALL_LAYER);
            wall.setTag(tag);
            wall.transform().setPosition(centre);
            wall.AddComponent<Engine::BoxCollider>()->setSize({3, 3, 0.2F});
            return &wall;
        });
    }
};

TEST_F(AbilitySelectorTest, AScanPicksByItsTable) {
    struct Case {
        const char* Name;
        TargetType Filter;
        float Radius;
        bool Fast;
        bool AimAssist;
        std::function<void()> Arrange;
        // 1: u2, 0: the caster, -1: none.
        int Picks;
    };
    Engine::GameObject* wall = nullptr;
    const auto noWall = [&] {
        if (wall) {
            OnServer([&] { Engine::Object::DestroyImmediate(wall); });
            wall = nullptr;
        }
    };
    const std::vector<Case> cases = {
        {"an enemy in reach", TargetType::Enemy, 10, false, true, [] {}, 1},
        {"an enemy whose edge is just in reach", TargetType::Enemy, 4.5F, false, true, [] {}, 1},
        {"an enemy just out of reach", TargetType::Enemy, 4.4F, false, true, [] {}, -1},
        {"others", TargetType::Others, 10, false, true, [] {}, 1},
        {"no ally but the caster", TargetType::Ally, 10, false, true, [] {}, 0},
        {"a fast scan for all with aim assist: the caster is nearest", TargetType::All, 10, true, true, [] {}, 0},
        {"behind a wall of the wall layer only", TargetType::Enemy, 10, false, true,
         [&] { wall = Wall({0, 0, 2.5F}, "Untagged"); }, 1},
        {"behind a wall that blocks projectiles", TargetType::Enemy, 10, false, true,
         [&] {
             noWall();
             wall = Wall({0, 0, 2.5F}, "BlockProjectiles");
         },
         -1},
        {"behind the caster, periodic", TargetType::Enemy, 10, false, true,
         [&] {
             noWall();
             Place("u2", {0, 0, -5});
         },
         -1},
        {"behind the caster, fast with aim assist", TargetType::Enemy, 10, true, true, [] {}, 1},
        {"behind the caster, fast without aim assist", TargetType::Enemy, 10, true, false, [] {}, -1},
        {"an invisible enemy", TargetType::Enemy, 10, false, true,
         [&] {
             Place("u2", {0, 0, 5});
             Apply(u2, "invis");
         },
         -1},
    };
    AbilitySelector* selector = Selector();
    for (const Case& c : cases) {
        c.Arrange();
        harness->Step(2);
        Gameplay::Model::DamageAgent* picked = OnServer([&] {
            selector->Target = nullptr;
            selector->Radius = c.Radius;
            selector->AimAssist = c.AimAssist;
            selector->Scan(c.Fast, c.Filter, false);
            return selector->Target.Get();
        });
        Gameplay::Model::DamageAgent* expected = c.Picks == 1 ? AgentOf(u2) : c.Picks == 0 ? AgentOf(u1) : nullptr;
        EXPECT_EQ(picked, expected) << c.Name;
    }
}

TEST_F(AbilitySelectorTest, ThePeriodicScanFollowsTheNearestUntilItStopsAndTheTargetOutlivesIt) {
    AbilitySelector* selector = Selector();
    OnServer([&] {
        selector->Radius = 10;
        selector->ScanFilter = TargetType::Enemy;
        selector->StartScan();
    });
    harness->Step(2);
    EXPECT_TRUE(OnServer([&] { return selector->IsScanning(); }));
    EXPECT_EQ(OnServer([&] { return selector->Target.Get(); }), AgentOf(u2));
    Place("u2", {0, 0, 20});
    harness->Step(3);
    EXPECT_EQ(OnServer([&] { return selector->Target.Get(); }), nullptr);
    Place("u2", {0, 0, 5});
    harness->Step(3);
    OnServer([&] { selector->StopScan(); });
    Place("u2", {0, 0, 20});
    harness->Step(3);
    EXPECT_FALSE(OnServer([&] { return selector->IsScanning(); }));
    EXPECT_EQ(OnServer([&] { return selector->Target.Get(); }), AgentOf(u2));
}

} // namespace
} // namespace VT::HandTest
