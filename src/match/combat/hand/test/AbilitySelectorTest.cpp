// The target selector's scan on the server, where bots drive it: u1 at the origin facing +z, u2 of the other
// team at (0, 0, 5) unless a case moves it.
#include "testing/match/HandFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "match/arena/LevelConfigurator.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilitySelector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace VT::HandTest {
namespace {

using Gameplay::Model::AbilitySelector;
using TargetType = AbilitySelector::TargetType;

struct AbilitySelectorTest : HandFixture {
    // The default hand is enough here; only the caster's selector and its aim assist setting
    // matter to these tests.
    void SetUp() override { StartHand(); }
    AbilitySelector* Selector() {
        return OnServer([&] { return u1->GetComponent<AbilitySelector>(); });
    }
    Engine::GameObject* Wall(Vector3 centre, const char* tag) {
        return OnServer([&] {
            Engine::GameObject& wall = Engine::GameObject::Create("Wall");
            // The layer is the same for every wall and only the tag differs, so a pair of cases
            // shows that the tag decides whether the view is blocked.
            wall.setLayer(LevelConfigurator::WALL_LAYER);
            wall.setTag(tag);
            wall.transform().setPosition(centre);
            // Wide in x and y and thin in z: at z 2.5 it cuts the line from u1 at the origin to u2
            // at z 5 without touching either.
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
        // On the server right before the scan, after the frames that follow Arrange.
        std::function<void()> Just = [] {};
    };
    // u2 5 m out where its direction from u1 makes exactly this dot product with u1's facing.
    const auto facing = [&](float dot) {
        // Returned as a step for Just, so the position is worked out from where the caster stands
        // and faces at the scan itself, after the frames that could have moved or turned it.
        return [this, dot] {
            Engine::Transform& caster = u1->transform();
            Engine::Transform& target = u2->transform();
            const Vector3 side = Vector3::Cross(Vector3::up, caster.forward()).normalized();
            const float angle = std::acos(dot);
            Vector3 at = caster.position() + (caster.forward() * std::cos(angle) + side * std::sin(angle)) * 5;
            const auto seen = [&] { return Vector3::Dot((at - caster.position()).normalized(), caster.forward()); };
            // Rounding in acos, cos and the normalizing leaves the dot product slightly off, so x
            // moves by one representable float at a time until it matches. When side.x is
            // positive, a larger x turns the target away from the facing and lowers the product,
            // so x grows while the product is too high; a negative side.x reverses this.
            for (int i = 0; i < 1000 && seen() != dot; ++i) {
                at.x = std::nextafter(at.x, (seen() > dot) == (side.x > 0) ? at.x + 1 : at.x - 1);
            }
            // Without an exact match the edge case would prove nothing. A failure leaves only this
            // lambda, before the target is moved.
            ASSERT_EQ(seen(), dot);
            target.setPosition(at);
        };
    };
    Engine::GameObject* wall = nullptr;
    const auto noWall = [&] {
        if (wall) {
            OnServer([&] { Engine::Object::DestroyImmediate(wall); });
            // Cleared so that a later call doesn't destroy the same wall twice.
            wall = nullptr;
        }
    };
    // The order matters, as each case starts from the world the previous one left. The fast scans
    // behind the caster have an empty Arrange and rely on the periodic case before them having put
    // u2 at z -5. In the reach cases u2's centre is 5 m away, yet a radius of 4.5 finds it and 4.4
    // doesn't: reach is measured to the body's edge. On the facing edge, an equal dot product
    // counts as outside.
    const std::vector<Case> cases = {
        {"an enemy in reach", TargetType::Enemy, 10, false, true, [] {}, 1},
        {"an enemy whose edge is just in reach", TargetType::Enemy, 4.5F, false, true, [] {}, 1},
        {"an enemy just out of reach", TargetType::Enemy, 4.4F, false, true, [] {}, -1},
        {"others", TargetType::Others, 10, false, true, [] {}, 1},
        {"no ally but the caster", TargetType::Ally, 10, false, true, [] {}, 0},
        {"a fast scan for all with aim assist: the caster is nearest", TargetType::All, 10, true, true, [] {}, 0},
        {"behind a wall of the wall layer only", TargetType::Enemy, 10, false, true,
         [&] {
             wall = Wall({0, 0, 2.5F}, "Untagged");
         },
         1},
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
        {"an enemy on the facing edge", TargetType::Enemy, 10, false, true, [] {}, -1,
         facing(AbilitySelector::FacingDot)},
        {"an enemy a step inside the facing edge", TargetType::Enemy, 10, false, true, [] {}, 1,
         facing(AbilitySelector::FacingDot + 0.01F)},
        {"an enemy a step outside the facing edge", TargetType::Enemy, 10, false, true, [] {}, -1,
         facing(AbilitySelector::FacingDot - 0.01F)},
        {"an invisible enemy", TargetType::Enemy, 10, false, true,
         [&] {
             // Back in plain view in front of the caster, so that only the invisibility can rule
             // u2 out.
             Place("u2", {0, 0, 5});
             Apply(u2, "invis");
         },
         -1},
    };
    AbilitySelector* selector = Selector();
    for (const Case& c : cases) {
        c.Arrange();
        // Gives moved units, new walls and added modifiers time to take effect before the scan.
        harness->Step(2);
        Gameplay::Model::DamageAgent* picked = OnServer([&] {
            // Cleared so that a target left by the previous case can't pass for this one's pick.
            selector->Target = nullptr;
            selector->Radius = c.Radius;
            HandIn(*server, "u1")->UseAutoAim = c.AimAssist;
            c.Just();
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
    // At 20 m, u2 is beyond the radius of 10, and a running scan drops its target instead of
    // keeping the last one.
    EXPECT_EQ(OnServer([&] { return selector->Target.Get(); }), nullptr);
    Place("u2", {0, 0, 5});
    harness->Step(3);
    OnServer([&] { selector->StopScan(); });
    Place("u2", {0, 0, 20});
    harness->Step(3);
    EXPECT_FALSE(OnServer([&] { return selector->IsScanning(); }));
    // The same move as before, but with the scan stopped: nothing updates the target any more, so
    // the last pick stays although it is out of reach.
    EXPECT_EQ(OnServer([&] { return selector->Target.Get(); }), AgentOf(u2));
}

// u3 joins the match too: on u1's team for the astral cases, then on its own against both for equal distances.
struct AbilitySelectorThreeTest : AbilitySelectorTest {
    Player* u3 = nullptr;
    void SetUp() override {
        // Has to be filled before StartHand brings the users in, which is why this doesn't go
        // through the base SetUp.
        extraUsers = {"u3"};
        StartHand();
        u3 = ServerPlayer("u3");
    }
    Gameplay::Model::DamageAgent* Picked(TargetType filter) {
        AbilitySelector* selector = Selector();
        return OnServer([&] {
            selector->Target = nullptr;
            selector->Radius = 10;
            selector->Scan(false, filter, false);
            return selector->Target.Get();
        });
    }
};

TEST_F(AbilitySelectorThreeTest, AnAstralEnemyIsSkippedAndAnAstralAllyIsNot) {
    JoinTeamOf("u3", "u1");
    Place("u2", {0, 0, 5});
    Place("u3", {0, 0, 4});
    Apply(u2, "astral");
    Apply(u3, "astral");
    harness->Step(2);
    EXPECT_EQ(Picked(TargetType::Enemy), nullptr) << "the astral enemy";
    // The caster is an ally too, and nearer than u3, but this scan takes it only when no other
    // ally is found. The fast scan for all in the table above does pick the caster as the nearest.
    EXPECT_EQ(Picked(TargetType::Ally), AgentOf(u3)) << "the astral ally, not the caster";
    Remove(u2, "astral");
    harness->Step(2);
    EXPECT_EQ(Picked(TargetType::Enemy), AgentOf(u2)) << "the enemy back from the astral form";
}

TEST_F(AbilitySelectorThreeTest, OfTwoAtTheSameDistanceTheEarlierInTheUnitListWins) {
    // The earlier of u2 and u3 in the server's list of units, wherever each stands.
    Gameplay::Model::DamageAgent* earlier = OnServer([&]() -> Gameplay::Model::DamageAgent* {
        // The order is read from the list itself, so the test doesn't depend on who joined first.
        for (const auto& agent : Gameplay::Model::DamageAgent::DamageAgents()) {
            if (agent.Get() == AgentOf(u2) || agent.Get() == AgentOf(u3)) {
                return agent.Get();
            }
        }
        return nullptr;
    });
    ASSERT_NE(earlier, nullptr);
    // Mirrored positions keep both distances equal, and trading sides shows that the list's order
    // decides and not the side a unit stands on.
    for (const float side : {1.0F, -1.0F}) {
        Place("u2", {side, 0, 5});
        Place("u3", {-side, 0, 5});
        harness->Step(2);
        EXPECT_EQ(Picked(TargetType::Enemy), earlier) << "u2 at x " << side;
    }
    // A step nearer beats the list's order.
    Gameplay::Model::DamageAgent* later = earlier == AgentOf(u2) ? AgentOf(u3) : AgentOf(u2);
    // The unit that lost the tie now stands at x 0.9 against 1, about 5.08 m away against 5.10 m.
    // Even so small a lead has to win.
    Place(later == AgentOf(u2) ? "u2" : "u3", {0.9F, 0, 5});
    Place(later == AgentOf(u2) ? "u3" : "u2", {-1, 0, 5});
    harness->Step(2);
    EXPECT_EQ(Picked(TargetType::Enemy), later);
}

} // namespace
} // namespace VT::HandTest
