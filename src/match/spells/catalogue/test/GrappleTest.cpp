/*
 * Throws a grapple hook from u1 along +z and follows it on the server from its flight through the
 * pull to its end, while c2 records the events it hears. StartGrapple builds a fresh match and
 * subscribes on c2, Throw casts and waits for the server's active link, and UntilEnded steps on to
 * the Finish status and reads the reason. CastBlocks shows whether the caster is kept from
 * casting, which must hold during a pull and be over after it. The table tests repeat this
 * sequence with one change to the scene per case.
 */
#include "HomingFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/spells/catalogue/GrappleProjectileModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace VT::HomingTest {
namespace {

namespace Exp = Gameplay::Model::Modifiers::Experimental;
using Gameplay::Abilities::GrappleAbility;
using Gameplay::Abilities::GrappleProjectileModel;
using Gameplay::Abilities::GrappleStatus;
using Gameplay::Abilities::LinkGettable;

// u1 throws the grapple from the origin along +z; u2 stands 6 ahead.
struct GrappleTest : HomingFixture {
    std::vector<std::string> seenOnC2;

    void StartGrapple() {
        StartWith(GrappleCard);
        Teleport("u1", {0, 0, 0});
        Teleport("u2", {0, 0, 6});
        c2->Run([&] {
            for (auto* hook : Engine::Object::FindObjectsOfType<GrappleProjectileModel>(true)) {
                hook->OnStatusChanged.Subscribe(
                    [this](GrappleStatus status) { seenOnC2.push_back("status " + std::to_string(int(status))); });
                hook->OnStart.Subscribe([this](Vector3, Vector3 end) {
                    // Kept in rounded tenths so that float noise can't break the comparison of
                    // texts: an end at z = 14.6 is logged as "start to 146".
                    seenOnC2.push_back("start to " + std::to_string(int(std::round(end.z * 10))));
                });
                hook->OnAnchor.Subscribe([this](Vector3) { seenOnC2.push_back("anchor"); });
            }
        });
    }
    GrappleProjectileModel* Throw(Vector3 target = {0, 0, 6}) {
        CastFromU1(GrappleCard, target);
        auto* spell = SpellOf<GrappleAbility>(GrappleCard, u1);
        // EXPECT and not ASSERT, because the fatal gtest macros return without a value and so
        // don't compile in a function that returns a pointer.
        EXPECT_TRUE(harness->StepUntil([&] { return OnServer([&] { return spell->ActiveLink() != nullptr; }); }, 50));
        return OnServer([&] { return spell->ActiveLink(); });
    }
    GrappleStatus StatusOf(GrappleProjectileModel* hook) {
        return OnServer([&] { return hook->Status(); });
    }
    // The wait's result is not checked here: when the frames run out, the reason is read from a
    // hook that hasn't finished, and the caller's comparison has to catch it.
    std::optional<std::string> UntilEnded(GrappleProjectileModel* hook, int frames = 100) {
        harness->StepUntil([&] { return StatusOf(hook) == GrappleStatus::Finish; }, frames);
        return OnServer([&] { return hook->EndReason(); });
    }
    // Counts the cast-disabling elements active on u1 instead of testing for one, so a block
    // applied twice or left behind shows up in the number.
    int CastBlocks() {
        return OnServer([&] {
            auto* modifiers = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(u1->ModifiersBehaviour.Get());
            return modifiers->Status.CheckCount<Exp::ICastDisable>();
        });
    }
};

TEST_F(GrappleTest, AHookOnAnEnemyHurtsItAndDragsTheCasterInFrontOfTheAnchorWithoutCasting) {
    StartGrapple();
    GrappleProjectileModel* hook = Throw();
    // The throw was aimed at z = 6, yet the end point lies at 14.6: the hook's path runs on past
    // the aimed point.
    EXPECT_NEAR(OnServer([&] { return hook->TargetPosition().z; }), 14.6F, 1e-3);
    ASSERT_TRUE(harness->StepUntil([&] { return StatusOf(hook) == GrappleStatus::Pull; }, 30));
    // Read during the pull, while the hook sits at its anchor; the caster's final place is checked
    // against this value and not against u2's position.
    const float anchor = OnServer([&] { return hook->transform().position().z; });
    EXPECT_EQ(CastBlocks(), 1) << "no casting while pulled";
    EXPECT_EQ(OnServer([&] { return hook->Captured(); }), u2);

    EXPECT_EQ(UntilEnded(hook), std::string()) << "an arrival has no reason";
    // Gives c2 time to receive the last positions. Its copy of u1 is still allowed 0.3 of error,
    // against 0.1 on the server.
    harness->Step(5);
    EXPECT_NEAR(PositionOn(*server, "u1").z, anchor - 1.5F, 0.1F);
    EXPECT_NEAR(PositionOn(*server, "u2").z, 6.0F, 0.05F) << "the captured player stays";
    EXPECT_EQ(HealthOf("u2"), 1000 - 60);
    EXPECT_EQ(CastBlocks(), 0);
    EXPECT_FALSE(HasModifier(*server, "u1", "300020")) << "the caster's own pull";
    EXPECT_NEAR(PositionOn(*c2, "u1").z, anchor - 1.5F, 0.3F);
    const std::vector<std::string> seen = {"start to 146", "status 1", "anchor", "status 2"};
    // The whole list is compared, so an event that is missing, repeated, out of order or
    // additional on c2 fails the test.
    EXPECT_EQ(seenOnC2, seen);
}

TEST_F(GrappleTest, WhatTheHookTouchesDecidesWhetherItAnchorsAndHurts) {
    struct Case {
        const char* Name;
        std::function<void(GrappleTest&)> Arrange;
        bool Anchored;
        std::int32_t Health;
    };
    const std::vector<Case> cases = {
        {"an ally is anchored on, not hurt", [](GrappleTest& t) { t.JoinTeamOf("u2", "u1"); }, true, 1000},
        {"\"300057\" is passed through", [](GrappleTest& t) { t.Apply(t.u2, "300057"); }, false, 1000},
        {"\"300001\" is passed through", [](GrappleTest& t) { t.Apply(t.u2, "300001"); }, false, 1000},
        {"a wall tagged \"BlockProjectiles\" is hooked",
         [](GrappleTest& t) {
             // Moves u2 8 units off the line, so that the wall is the only thing in the hook's way
             // and an untouched health of 1000 is certain to be expected.
             t.Teleport("u2", {8, 0, 6});
             t.Wall({0, 0, 4}, {3, 3, 0.3F}, "BlockProjectiles");
         },
         true, 1000},
        {"a wall with a LinkGettable is hooked",
         [](GrappleTest& t) {
             t.Teleport("u2", {8, 0, 6});
             Engine::GameObject* wall = t.Wall({0, 0, 4}, {3, 3, 0.3F});
             t.OnServer([&] { wall->AddComponent<LinkGettable>(); });
         },
         true, 1000},
        {"a plain wall is not hooked",
         [](GrappleTest& t) {
             t.Teleport("u2", {8, 0, 6});
             t.Wall({0, 0, 4}, {3, 3, 0.3F});
         },
         false, 1000},
    };
    for (const Case& c : cases) {
        StartGrapple();
        c.Arrange(*this);
        GrappleProjectileModel* hook = Throw();
        bool anchored = false;
        harness->StepUntil([&] {
            // Latched, because the pull is over by the time Finish ends the wait; the last status
            // alone couldn't tell an anchored hook from a miss.
            anchored = anchored || StatusOf(hook) == GrappleStatus::Pull;
            return StatusOf(hook) == GrappleStatus::Finish;
        });
        EXPECT_EQ(anchored, c.Anchored) << c.Name;
        EXPECT_EQ(HealthOf("u2"), c.Health) << c.Name;
        if (!c.Anchored) {
            EXPECT_NEAR(OnServer([&] { return hook->transform().position().z; }), 14.6F, 1e-3)
                << c.Name << ": a miss ends at the end point";
            EXPECT_EQ(OnServer([&] { return hook->EndReason(); }), std::string()) << c.Name;
        }
        EXPECT_EQ(CastBlocks(), 0) << c.Name;
        harness.reset();
        seenOnC2.clear();
    }
}

TEST_F(GrappleTest, EachEndOfAPullHasItsReasonAndGivesTheCastingBack) {
    struct Case {
        const char* Name;
        std::function<void(GrappleTest&)> BeforeThrow;
        std::function<void(GrappleTest&)> Break;
        std::string Reason;
    };
    const auto nothing = [](GrappleTest&) {};
    const std::vector<Case> cases = {
        {"the caster loses control", nothing, [](GrappleTest& t) { t.Apply(t.u1, ControlLossModifier); },
         "Caster Stunned"},
        {"the captured player teleports", nothing,
         [](GrappleTest& t) {
             // A jump of 6 to the side while the hook holds u2. Teleport steps three frames, so
             // the hook may have ended before UntilEnded starts to wait.
             t.Teleport("u2", {6, 0, 6});
         },
         "Victim escaped"},
        {"the caster dies", nothing, [](GrappleTest& t) { t.OnServer([&] { AgentOf(t.u1)->Alive = false; }); },
         "Owner dead"},
        {"the caster is held up by a wall",
         [](GrappleTest& t) {
             // An untagged wall across the line, spanning z = 1.85 to 2.15. The hook passes it and
             // anchors on u2, but the caster's body is stopped there and never arrives, so the
             // pull runs out of time.
             t.Wall({0, 0, 2}, {3, 3, 0.3F});
         },
         nothing, "Time"},
        {"the dragged caster touches a hookable wall", nothing,
         [](GrappleTest& t) {
             // Beside the line of the pull, within the caster's reach.
             Engine::GameObject* wall = t.Wall({0.8F, 0, 1.5F}, {1, 3, 0.3F}, "BlockProjectiles");
             // The box covers x = 0.3 to 1.3, next to the pull along x = 0. As a trigger it is
             // touched without stopping the body, which would otherwise be held up as in the case
             // before. It is placed during the pull, so the hook can't have anchored on it.
             t.OnServer([&] { wall->GetComponent<Engine::BoxCollider>()->setIsTrigger(true); });
         },
         "Hit Wall"},
    };
    for (const Case& c : cases) {
        StartGrapple();
        c.BeforeThrow(*this);
        GrappleProjectileModel* hook = Throw();
        ASSERT_TRUE(harness->StepUntil([&] { return StatusOf(hook) == GrappleStatus::Pull; }, 30)) << c.Name;
        c.Break(*this);
        EXPECT_EQ(UntilEnded(hook, 30), c.Reason) << c.Name;
        EXPECT_EQ(CastBlocks(), 0) << c.Name;
        harness.reset();
        seenOnC2.clear();
    }
}

TEST_F(GrappleTest, ANewThrowOfTheSameSpellEndsTheHookStillOut) {
    StartGrapple();
    // With u2 out of the line the first hook finds nothing to anchor on and is still flying when
    // the second throw comes.
    Teleport("u2", {8, 0, 6});
    GrappleProjectileModel* first = Throw();
    auto* spell = SpellOf<GrappleAbility>(GrappleCard, u1);
    // Starts the spell's coroutine directly on the server, so the second throw needs neither the
    // client's command nor the card's slot in the hand.
    OnServer([&] { spell->StartCoroutine(spell->Cast({1, 0, 0}, {6, 0, 0}, false)); });
    EXPECT_EQ(UntilEnded(first, 10), "Created a new Link");
    GrappleProjectileModel* second = OnServer([&] { return spell->ActiveLink(); });
    EXPECT_NE(second, first);
    EXPECT_EQ(StatusOf(second), GrappleStatus::Seek);
}

} // namespace
} // namespace VT::HomingTest
