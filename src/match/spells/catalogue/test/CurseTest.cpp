/*
 * Plays whole matches in which u1's client casts a homing curse at a locked target, the server
 * flies it and applies its modifier, and the second client, c2, reports the pushes and bursts it
 * sees. StartCurse comes first in each test, because it builds the match, places the players and
 * subscribes on c2 before anything is thrown. Cast then steps frames until the server has a curse
 * to return. The tests compare c2's recorded events with the state of the server.
 */
#include "HomingFixture.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "match/arena/PlayerForceController.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilitySelector.h"
#include "match/spells/catalogue/Curse.h"
#include "match/spells/catalogue/CurseViews.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace VT::HomingTest {
namespace {

using Gameplay::Abilities::CurseProjectile;
using Gameplay::Abilities::CurseProjectileView;

// u1 curses u2, 6 ahead.
struct CurseTest : HomingFixture {
    std::vector<std::string> burstsOnC2;
    std::vector<Vector3> impulsesOnC2;

    void StartCurse(int players = 2) {
        StartWith(CurseCard, false, players);
        Teleport("u1", {0, 0, 0});
        Teleport("u2", {0, 0, 6});
        Player* target = On(*c2, "u2");
        c2->Run([&] {
            target->GetComponent<PlayerForceController>()->OnImpulse.Subscribe(
                [this](Vector3 force, std::string) { impulsesOnC2.push_back(force); });
            // Only curses that already exist in c2's world at this moment get a subscriber, so
            // this has to run before the cast whose burst is to be recorded.
            for (auto* curse : Engine::Object::FindObjectsOfType<CurseProjectile>(true)) {
                curse->OnProjectileDestroy.Subscribe(
                    [this](Gameplay::Abilities::DestroyData data) { burstsOnC2.push_back(data.Hit ? "hit" : "miss"); });
            }
        });
    }
    // The server's curse that flies (or flew last).
    CurseProjectile* Flying() {
        return OnServer([&]() -> CurseProjectile* {
            for (auto* curse : Engine::Object::FindObjectsOfType<CurseProjectile>(true)) {
                if (curse->Target() || curse->IsActive()) {
                    return curse;
                }
            }
            return nullptr;
        });
    }
    // Allows the cast 10 frames to reach the server and take a target; the result is null when
    // nothing flew by then, so callers assert on it.
    CurseProjectile* Cast(const std::string& lockedOn = "u2") {
        CastFromU1(CurseCard, {0, 0, 6}, lockedOn);
        harness->StepUntil([&] { return Flying() != nullptr; }, 10);
        return Flying();
    }
};

TEST_F(CurseTest, AHitAppliesTheCardsModifiersWithoutDamageCreditsTheCasterPushesAndFreesTheCurseLater) {
    StartCurse();
    CurseProjectile* curse = Cast();
    ASSERT_NE(curse, nullptr);
    EXPECT_EQ(
        OnServer([&] { return ServerPlayer("u1")->GetComponent<Gameplay::Model::AbilitySelector>()->Target.Get(); }),
        nullptr)
        << "the selector forgets its target";
    ASSERT_TRUE(harness->StepUntil([&] { return HasModifier(*server, "u2", "300006"); }, 20));
    EXPECT_EQ(HealthOf("u2"), 1000);
    EXPECT_EQ(OnServer([&] { return AgentOf(u2)->LastAttackedNetId.Get(); }), u1->AsNetId());
    harness->Step(2);
    EXPECT_TRUE(HasModifier(*c2, "u2", "300006"));
    EXPECT_EQ(burstsOnC2, std::vector<std::string>{"hit"});
    CurseProjectileView* view = c2->Run([&] {
        for (auto* candidate : Engine::Object::FindObjectsOfType<CurseProjectileView>(true)) {
            if (!candidate->Shown.empty()) {
                return candidate;
            }
        }
        return static_cast<CurseProjectileView*>(nullptr);
    });
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(impulsesOnC2.size(), 1U);
    // Along the flight (which descends from the muzzle's height) with the card's force of 3.
    EXPECT_GT(impulsesOnC2[0].z, 2.9F);
    // A z above 2.9 with a length of at most 3 leaves room for a downward part of about 0.77, the
    // root of 9 - 8.41; the 1e-4 absorbs rounding.
    EXPECT_LE(impulsesOnC2[0].magnitude(), 3.0F + 1e-4F);

    // Off 0.5 s after the burst, back in the pool 1.5 s after it.
    EXPECT_TRUE(OnServer([&] { return curse->IsActive(); }));
    // Counted from the hit in frames of 0.1 s: the 2 frames stepped above and these 3 make 0.5 s,
    // the next 8 reach 1.3 s, still short of the return to the pool, and the last 2 reach 1.5 s.
    harness->Step(3);
    EXPECT_FALSE(OnServer([&] { return curse->IsActive(); }));
    harness->Step(8);
    EXPECT_FALSE(OnServer([&] { return curse->IsAvailable(); }));
    harness->Step(2);
    EXPECT_TRUE(OnServer([&] { return curse->IsAvailable(); }));
    // The client's view: the flight, the burst on the hit, the burst's end.
    EXPECT_EQ(c2->Run([&] { return view->Shown; }), (std::vector<std::string>{"fly", "burst hit", "off"}));
}

TEST_F(CurseTest, TheCurseGivesUpOnALostTargetBurstsOnWallsAndPassesOtherUnits) {
    struct Case {
        const char* Name;
        std::function<void(CurseTest&)> Arrange;
        std::function<void(CurseTest&)> During;
        std::string Burst;
    };
    const auto nothing = [](CurseTest&) {};
    const std::vector<Case> cases = {
        {"a teleport", nothing,
         [](CurseTest& t) {
             t.Teleport("u2", {0, 0, 9});
         },
         "miss"},
        {"an invisibility", nothing, [](CurseTest& t) { t.Apply(t.u2, InvisibleModifier); }, "miss"},
        {"an invisibility in a bush", nothing,
         [](CurseTest& t) {
             // Applied before the invisibility, so the target is at no moment invisible without
             // it; with both active the curse keeps its target.
             t.Apply(t.u2, "300037");
             t.Apply(t.u2, InvisibleModifier);
         },
         "hit"},
        {"an astral form", nothing, [](CurseTest& t) { t.Apply(t.u2, AstralModifier); }, "miss"},
        {"a wall",
         [](CurseTest& t) {
             t.Wall({0, 0, 3}, {3, 3, 0.3F});
         },
         nothing, "miss"},
        {"a wall tagged IgnoreProjectiles",
         [](CurseTest& t) {
             t.Wall({0, 0, 3}, {3, 3, 0.3F}, "IgnoreProjectiles");
         },
         nothing, "hit"},
        {"another enemy in the way",
         [](CurseTest& t) {
             t.Teleport("u3", {0, 0, 3});
         },
         nothing, "hit"},
    };
    for (const Case& c : cases) {
        StartCurse(3);
        c.Arrange(*this);
        ASSERT_NE(Cast(), nullptr) << c.Name;
        // Teleport steps three frames itself, so the burst may already be recorded here; the wait
        // below looks at the list and therefore still sees it.
        c.During(*this);
        harness->StepUntil([&] { return !burstsOnC2.empty(); }, 20);
        // If no burst came within the 20 frames, the empty text matches neither "hit" nor "miss",
        // so a timeout fails the case under its name.
        EXPECT_EQ(burstsOnC2.empty() ? "" : burstsOnC2.front(), c.Burst) << c.Name;
        EXPECT_EQ(HasModifier(*server, "u2", "300006"), c.Burst == "hit") << c.Name;
        EXPECT_FALSE(HasModifier(*server, "u3", "300006")) << c.Name;
        // The match goes first, because its subscribers write into the burst list. others is
        // emptied because StartWith appends to it, and u3 has to be at index 0 again in the next
        // round.
        harness.reset();
        others.clear();
        burstsOnC2.clear();
    }
}

TEST_F(CurseTest, WithoutALockedTargetNothingFlies) {
    StartCurse();
    // No lock means target id 0 and a false lock flag in the command. The 10 frames match what
    // Cast allows, so a curse would have had the same time to appear.
    CastFromU1(CurseCard, {0, 0, 6});
    harness->Step(10);
    EXPECT_EQ(Flying(), nullptr);
    EXPECT_TRUE(burstsOnC2.empty());
}

} // namespace
} // namespace VT::HomingTest
