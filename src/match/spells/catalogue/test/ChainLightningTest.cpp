/*
 * Casts chain lightning from u1 at u2 and checks the path of the bolt through the jumps that c2
 * hears. StartChain builds the match and subscribes to the chain models, the test places the units
 * and obstacles, and Strike casts and waits for the end. A jump is written as "from>to", so a
 * whole chain can be compared as one list. A jump is announced before its damage falls, and the
 * tests use that delay to disturb the target.
 */
#include "HomingFixture.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/catalogue/ChainLightning.h"
#include "match/spells/catalogue/ChainLightningView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace VT::HomingTest {
namespace {

using Gameplay::Abilities::ChainLightningProjectileModel;

// u1 casts chain lightning from the origin, locked on u2; the bolt's jumps as c2 hears them.
struct ChainLightningTest : HomingFixture {
    std::vector<std::string> jumpsOnC2;
    // Net id to user id, filled from the server's players so that the ids in c2's events can be
    // read as "u1" or "u2".
    std::map<std::uint32_t, std::string> names;

    void StartChain(int players) {
        StartWith(ChainLightningCard, false, players);
        for (int index = 1; index <= players; ++index) {
            const std::string userId = "u" + std::to_string(index);
            names[ServerPlayer(userId)->AsNetId()] = userId;
        }
        // Only the chain models that c2 already has are heard, so this must follow StartWith and
        // come before the cast.
        c2->Run([&] {
            for (auto* chain : Engine::Object::FindObjectsOfType<ChainLightningProjectileModel>(true)) {
                chain->OnAttackTarget.Subscribe([this](std::uint32_t from, std::uint32_t to) {
                    // An id that is not in the map yields an empty name, so a jump to an unknown
                    // unit would show as "u1>" and fail the comparison.
                    jumpsOnC2.push_back(names[from] + ">" + names[to]);
                });
                chain->OnChainEnd.Subscribe([this] { jumpsOnC2.push_back("end"); });
            }
        });
    }
    // Server: a spell shield of the user's on the wall layer, across the line from u2 to u3.
    void Shield(Vector3 centre, const std::string& ownerId) {
        Engine::GameObject* wall = Wall(centre, {0.3F, 3, 2});
        Player* owner = ServerPlayer(ownerId);
        OnServer([&] {
            auto* agent = wall->AddComponent<Gameplay::Model::DamageAgent>();
            agent->IsShield = true;
            // The owner decides what the shield does to the bolt: in the cases below the same box
            // lets the jump through for u1 and stops it for u4.
            agent->ShieldOwner = owner;
        });
        harness->Step(1);
    }
    // Casts locked on u2 and steps until the chain ended (or its body was destroyed).
    void Strike(const std::function<void()>& duringFirstDelay = {}) {
        // The point lies off to the side of u2; it is the lock that makes u2 the first target.
        CastFromU1(ChainLightningCard, {-5, 0, 0}, "u2");
        ASSERT_TRUE(harness->StepUntil([&] { return !jumpsOnC2.empty(); }, 30));
        // The first jump has been announced but u2 has not been struck yet, so a change made here
        // falls within the delay.
        if (duringFirstDelay) {
            duringFirstDelay();
        }
        // Not asserted, because a chain whose body is destroyed sends no "end"; the wait then
        // simply runs to its limit.
        harness->StepUntil([&] { return !jumpsOnC2.empty() && jumpsOnC2.back() == "end"; }, 40);
    }
};

TEST_F(ChainLightningTest, ALoneEnemyIsStruckThreeTimesBetweenTwoHarmlessStrikesOnTheCasterThenTheChainEnds) {
    StartChain(2);
    Teleport("u1", {0, 0, 0});
    Teleport("u2", {0, 0, 4});
    Strike();
    // With no other enemy the bolt returns to the caster, who is 4 away and in range. Of the five
    // strikes the first, third and fifth hit u2, which makes 3 * 180 = 540, and the two on u1 cost
    // nothing.
    const std::vector<std::string> jumps = {"u1>u2", "u2>u1", "u1>u2", "u2>u1", "u1>u2", "end"};
    EXPECT_EQ(jumpsOnC2, jumps);
    EXPECT_EQ(HealthOf("u2"), 1000 - 3 * 180);
    EXPECT_EQ(HealthOf("u1"), 1000);
    // What the victim's client showed: the range in the enemy's colour, a jump per strike, the end.
    harness->Step(2);
    const std::vector<std::string> shown = c2->Run([&] {
        for (auto* view : Engine::Object::FindObjectsOfType<Gameplay::Abilities::ChainLightningView>(true)) {
            if (!view->Shown.empty()) {
                return view->Shown;
            }
        }
        return std::vector<std::string>{};
    });
    // Must stop the test here, as front and back below are undefined on an empty list.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "start enemy");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "jump"), 5);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "impact first"), 1);
    EXPECT_EQ(shown.back(), "end");
}

TEST_F(ChainLightningTest, TheNextTargetIsTheNearestVisibleEnemyInRangeWithAClearLine) {
    struct Case {
        const char* Name;
        Vector3 U2;
        Vector3 U3;
        Vector3 U4;
        std::function<void(ChainLightningTest&)> Arrange;
        std::vector<std::string> Jumps;
    };
    const auto none = [](ChainLightningTest&) {};
    // From u2 the distances are 3 to u3, 4 to the caster and 5 to u4, so the bolt goes back and
    // forth between u2 and u3. In the next case u3 and u4 are both 3 away and u4 is taken. A unit
    // at {20, 0, 20} is out of reach.
    const std::vector<Case> cases = {
        {"the nearer enemy before the caster",
         {0, 0, 4},
         {3, 0, 4},
         {-5, 0, 4},
         none,
         {"u1>u2", "u2>u3", "u3>u2", "u2>u3", "u3>u2", "end"}},
        {"equally near: the later one of the enemies",
         {0, 0, 4},
         {3, 0, 4},
         {-3, 0, 4},
         none,
         {"u1>u2", "u2>u4", "u4>u2", "u2>u4", "u4>u2", "end"}},
        {"an enemy exactly at the radius is a candidate, the caster is not",
         {0, 0, 6},
         {0, 0, 12},
         {20, 0, 20},
         none,
         {"u1>u2", "u2>u3", "u3>u2", "u2>u3", "u3>u2", "end"}},
        {"the caster exactly at the radius is not", {0, 0, 6}, {20, 0, 20}, {-20, 0, 20}, none, {"u1>u2", "end"}},
        {"a wall stops the jump",
         {0, 0, 4},
         {3, 0, 4},
         {20, 0, 20},
         [](ChainLightningTest& t) {
             // Halfway between u2 and u3 but clear of the line from u1 to u2, so the first strike
             // still lands and the bolt then turns back to the caster.
             t.Wall({1.5F, 0, 4}, {0.3F, 3, 2});
         },
         {"u1>u2", "u2>u1", "u1>u2", "u2>u1", "u1>u2", "end"}},
        {"an allied spell shield in the way lets the jump through",
         {0, 0, 4},
         {3, 0, 4},
         {20, 0, 20},
         [](ChainLightningTest& t) {
             t.Shield({1.5F, 0, 4}, "u1");
         },
         {"u1>u2", "u2>u3", "u3>u2", "u2>u3", "u3>u2", "end"}},
        {"an enemy spell shield in the way stops it",
         {0, 0, 4},
         {3, 0, 4},
         {20, 0, 20},
         [](ChainLightningTest& t) {
             t.Shield({1.5F, 0, 4}, "u4");
         },
         {"u1>u2", "u2>u1", "u1>u2", "u2>u1", "u1>u2", "end"}},
        // The bolt's body flies on along the cast: meeting a wall, it ends the chain before the first strike.
        {"the flying body meets a wall",
         {0, 0, 4},
         {3, 0, 4},
         {20, 0, 20},
         [](ChainLightningTest& t) {
             // Behind u2 as seen from the caster: the first jump is still announced, but no
             // further jump and no "end" follow.
             t.Wall({0, 0, 6}, {3, 3, 0.3F});
         },
         {"u1>u2"}},
        {"an invisible enemy is passed over",
         {0, 0, 4},
         {3, 0, 4},
         {20, 0, 20},
         [](ChainLightningTest& t) { t.Apply(t.ServerPlayer("u3"), InvisibleModifier); },
         {"u1>u2", "u2>u1", "u1>u2", "u2>u1", "u1>u2", "end"}},
    };
    for (const Case& c : cases) {
        StartChain(4);
        Teleport("u1", {0, 0, 0});
        Teleport("u2", c.U2);
        Teleport("u3", c.U3);
        Teleport("u4", c.U4);
        // After the placing and before the cast, so the obstacles and modifiers are there when the
        // first target is sought.
        c.Arrange(*this);
        Strike();
        EXPECT_EQ(jumpsOnC2, c.Jumps) << c.Name;
        if (std::string(c.Name) == "a wall stops the jump") {
            EXPECT_EQ(HealthOf("u3"), 1000) << c.Name;
        }
        // The fixture's members outlive the match, so they are emptied by hand; net ids of the old
        // match would otherwise stay in the name map.
        harness.reset();
        others.clear();
        jumpsOnC2.clear();
        names.clear();
    }
}

TEST_F(ChainLightningTest, ATeleportAHidingInvisibilityOrAnAstralFormDuringTheDelayBreaksTheChainABushDoesNot) {
    struct Case {
        const char* Name;
        std::function<void(ChainLightningTest&)> During;
        bool Struck;
    };
    const std::vector<Case> cases = {
        {"a teleport",
         [](ChainLightningTest& t) {
             // Still within the range of 6, so the break comes from the teleport and not from the
             // distance.
             t.Teleport("u2", {0, 0, 5});
         },
         false},
        {"an invisibility that hides from attacks", [](ChainLightningTest& t) { t.Apply(t.u2, InvisibleModifier); },
         false},
        {"an astral form", [](ChainLightningTest& t) { t.Apply(t.u2, AstralModifier); }, false},
        {"a bush", [](ChainLightningTest& t) { t.Apply(t.u2, "300037"); }, true},
    };
    for (const Case& c : cases) {
        StartChain(2);
        Teleport("u1", {0, 0, 0});
        Teleport("u2", {0, 0, 4});
        Strike([&] { c.During(*this); });
        // Health tells whether the announced strike really fell: a broken chain leaves u2 at 1000
        // although "u1>u2" was heard.
        EXPECT_EQ(HealthOf("u2") < 1000, c.Struck) << c.Name;
        if (!c.Struck) {
            EXPECT_EQ(jumpsOnC2, (std::vector<std::string>{"u1>u2", "end"})) << c.Name;
        }
        harness.reset();
        jumpsOnC2.clear();
        names.clear();
    }
}

} // namespace
} // namespace VT::HomingTest
