/*
 * Throws the link card's tether in a running match and follows it from the throw to its end.
 * StartLink begins the match and listens to the tethers on c2, Throw casts and waits until the
 * spell has an active tether, and UntilEnded steps to the Finish status and returns the reason.
 * Status is read on the server, while seenOnC2 records what a client is told. The subscriptions
 * must be in place before the throw, and tests that loop over cases drop the harness and the
 * record between matches.
 */
#include "HomingFixture.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "match/spells/catalogue/LinkModel.h"
#include "match/spells/catalogue/LinkPullable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace VT::HomingTest {
namespace {

using Gameplay::Abilities::LinkAbility;
using Gameplay::Abilities::LinkModel;
using Gameplay::Abilities::LinkStatus;

// u1 throws the link card from the origin along +z; u2 stands 6 ahead.
struct LinkTest : HomingFixture {
    std::vector<std::string> seenOnC2;

    void StartLink(bool host = false, int players = 2) {
        StartWith(LinkCard, host, players);
        Teleport("u1", {0, 0, 0});
        Teleport("u2", {0, 0, 6});
        // Every pooled tether on c2: what its client copy reports.
        c2->Run([&] {
            // The argument true also finds inactive tethers. Which one the throw will use is not
            // known yet, so all of them are subscribed.
            for (LinkModel* link : Engine::Object::FindObjectsOfType<LinkModel>(true)) {
                link->OnStatusChanged.Subscribe(
                    [this](LinkStatus status) { seenOnC2.push_back("status " + std::to_string(int(status))); });
                link->OnCatchPlayer.Subscribe(
                    [this](std::uint32_t id) { seenOnC2.push_back("catch " + std::to_string(id)); });
                link->OnProjectileShoot.Subscribe([this](Gameplay::Abilities::CastData data) {
                    // The end point is rounded to tenths so that the record is exact text: 10.6
                    // becomes 106.
                    seenOnC2.push_back("shoot to " + std::to_string(int(std::round(data.TargetPosition.z * 10))));
                });
            }
        });
    }
    LinkAbility* Spell() { return SpellOf<LinkAbility>(LinkCard, u1); }
    // Casts through u1's hand; the tether once it flies.
    LinkModel* Throw(Vector3 target = {0, 0, 6}) {
        CastFromU1(LinkCard, target);
        LinkAbility* spell = Spell();
        // A cast needs some frames before its tether exists. Running out of the 50 frames fails
        // the expectation but does not stop the test, and the pointer returned is then null.
        EXPECT_TRUE(harness->StepUntil([&] { return OnServer([&] { return spell->ActiveLink() != nullptr; }); }, 50));
        return OnServer([&] { return spell->ActiveLink(); });
    }
    LinkStatus StatusOf(LinkModel* link) {
        return OnServer([&] { return link->Status(); });
    }
    // Steps until the tether has ended; its end reason.
    std::optional<std::string> UntilEnded(LinkModel* link, int frames = 100) {
        // The reason is read even if the frames run out first. An empty string stands for a
        // completed drag; an optional without a value equals no string, so it fails the comparison
        // with any expected reason.
        harness->StepUntil([&] { return StatusOf(link) == LinkStatus::Finish; }, frames);
        return OnServer([&] { return link->EndReason(); });
    }
};

TEST_F(LinkTest, ATetherCatchesAnEnemyDamagesItOnceAndDragsItInFrontOfTheCasterWhileTheClientsFollow) {
    StartLink();
    LinkModel* link = Throw();
    // The throw aims at z = 6, yet the end point is at 10.6: the aimed point gives the direction,
    // not the length of the flight.
    const Vector3 end = OnServer([&] { return link->TargetPosition(); });
    EXPECT_NEAR(end.z, 10.6F, 1e-3) << "the card's MaxDistance + 0.6 from the cast source";
    ASSERT_TRUE(harness->StepUntil([&] { return StatusOf(link) == LinkStatus::Get; }, 30));
    harness->Step(1);
    EXPECT_TRUE(HasModifier(*server, "u2", "300020"));
    EXPECT_TRUE(HasModifier(*c2, "u2", "300020"));

    EXPECT_EQ(UntilEnded(link), std::string()) << "a completed drag has no reason";
    const Vector3 dragged = PositionOn(*server, "u2");
    EXPECT_NEAR(dragged.z, 1.5F, 0.1F);
    EXPECT_NEAR(dragged.x, 0.0F, 0.05F);
    EXPECT_EQ(HealthOf("u2"), 1000 - 70) << "one hit of the card's damage";
    harness->Step(5);
    EXPECT_FALSE(HasModifier(*server, "u2", "300020")) << "0.3 s after the end";
    EXPECT_NEAR(PositionOn(*c2, "u2").z, dragged.z, 0.3F);
    EXPECT_NEAR(PositionOn(*c1, "u2").z, dragged.z, 0.3F);
    EXPECT_TRUE(OnServer([&] { return link->Finished.Get() && link->IsAvailable(); }));
    // On the client the catch comes before the first status report. The list is compared as a
    // whole, so an extra or repeated event fails too.
    const std::vector<std::string> seen = {"shoot to 106", "catch " + std::to_string(u2->AsNetId()), "status 1",
                                           "status 3"};
    EXPECT_EQ(seenOnC2, seen);
}

TEST_F(LinkTest, WhatTheTetherMeetsDecidesWhetherItCatchesHurtsOrTurnsBack) {
    struct Case {
        const char* Name;
        // Runs between StartLink and Throw, when the players exist and nothing flies yet.
        std::function<void(LinkTest&)> Arrange;
        std::int32_t Health;
        bool Caught;
        bool Returned;
    };
    const std::vector<Case> cases = {
        {"a teammate is caught, not hurt", [](LinkTest& t) { t.JoinTeamOf("u2", "u1"); }, 1000, true, false},
        {"an astral unit is passed through", [](LinkTest& t) { t.Apply(t.u2, AstralModifier); }, 1000, false, false},
        {"\"300057\" sends the tether back", [](LinkTest& t) { t.Apply(t.u2, "300057"); }, 1000, false, true},
        {"a wall sends it back before it reaches anyone",
         [](LinkTest& t) {
             t.Wall({0, 0, 3}, {4, 3, 0.3F});
         },
         1000, false, true},
    };
    for (const Case& c : cases) {
        StartLink();
        c.Arrange(*this);
        LinkModel* link = Throw();
        bool caught = false;
        bool returned = false;
        // The last status is kept because a tether that meets nothing turns back as well, from its
        // end point at 10.6. Only a change from Seek to Return below z = 9 counts as turned back
        // early: the wall at z = 3 gives true, the astral unit that is passed through gives false.
        LinkStatus last = LinkStatus::Seek;
        harness->StepUntil([&] {
            const LinkStatus status = StatusOf(link);
            caught = caught || status == LinkStatus::Get;
            // Turned back where it was, well before the end point.
            if (status == LinkStatus::Return && last == LinkStatus::Seek) {
                returned = OnServer([&] { return link->transform().position().z; }) < 9.0F;
            }
            last = status;
            return status == LinkStatus::Finish;
        });
        EXPECT_EQ(HealthOf("u2"), c.Health) << c.Name;
        EXPECT_EQ(caught, c.Caught) << c.Name;
        EXPECT_EQ(returned, c.Returned) << c.Name << ": turned back before the end point";
        EXPECT_FALSE(HasModifier(*server, "u2", "300020")) << c.Name;
        harness.reset();
        seenOnC2.clear();
    }
}

TEST_F(LinkTest, EachEndOfAHeldTetherHasItsReason) {
    struct Case {
        const char* Name;
        // Runs once the tether holds its victim. An undisturbed drag ends with an empty reason, so
        // a named one shows that the break ended it.
        std::function<void(LinkTest&, LinkModel*)> Break;
        std::string Reason;
    };
    const std::vector<Case> cases = {
        {"the victim teleports",
         [](LinkTest& t, LinkModel*) {
             t.Teleport("u2", {5, 0, 6});
         },
         "Victim escaped"},
        {"the caster dies", [](LinkTest& t, LinkModel*) { t.OnServer([&] { AgentOf(t.u1)->Alive = false; }); },
         "Owner dead"},
        {"the victim dies", [](LinkTest& t, LinkModel*) { t.OnServer([&] { AgentOf(t.u2)->Alive = false; }); },
         "Victim dead"},
        {"held too long", [](LinkTest& t, LinkModel* link) { t.OnServer([&] { link->timeLimit = 0.05F; }); }, "Time"},
        {"the same spell throws again",
         [](LinkTest& t, LinkModel*) {
             LinkAbility* spell = t.Spell();
             // The spell shoots directly, not through the hand. The test's link still points to
             // the first tether, so the reason read afterwards is that of the replaced one.
             t.OnServer([&] { spell->Shoot(spell->MuzzlePoint({0, 0, 1}), {0, 0, 6}, {0, 0, 1}); });
         },
         "Created a new Link"},
    };
    for (const Case& c : cases) {
        StartLink();
        LinkModel* link = Throw();
        ASSERT_TRUE(harness->StepUntil([&] { return StatusOf(link) == LinkStatus::Get; }, 30)) << c.Name;
        c.Break(*this, link);
        EXPECT_EQ(UntilEnded(link, 20), c.Reason) << c.Name;
        harness->Step(5);
        EXPECT_FALSE(HasModifier(*server, "u2", "300020")) << c.Name;
        harness.reset();
        seenOnC2.clear();
    }
}

TEST_F(LinkTest, CatchingTheVictimOfAnotherTetherEndsThatOneOnAHost) {
    StartLink(true, 3);
    Teleport("u3", {6, 0, 6});
    // u3 throws first and holds u2; u1's tether then takes u2 over.
    JoinTeamOf("u3", "u1");
    // u3's spell is found by its owner id, because Spell() asks for u1's.
    LinkAbility* theirs = OnServer([&]() -> LinkAbility* {
        for (LinkAbility* spell : Engine::Object::FindObjectsOfType<LinkAbility>()) {
            if (spell->OwnerId.Get() == ServerPlayer("u3")->AsNetId()) {
                return spell;
            }
        }
        return nullptr;
    });
    ASSERT_NE(theirs, nullptr);
    // The cast is a coroutine started on the spell itself, not through the hand. From u3 at x = 6
    // the direction (-1, 0, 0) leads straight to u2 at x = 0.
    OnServer([&] { theirs->StartCoroutine(theirs->Cast(Vector3{-1, 0, 0}, {0, 0, 6}, false)); });
    ASSERT_TRUE(harness->StepUntil([&] { return OnServer([&] { return theirs->ActiveLink() != nullptr; }); }, 30));
    LinkModel* first = OnServer([&] { return theirs->ActiveLink(); });
    // A slow drag, so that u2 is still there for u1's tether.
    OnServer([&] { first->VictimSpeed = 0.5F; });
    ASSERT_TRUE(harness->StepUntil([&] { return StatusOf(first) == LinkStatus::Get; }, 30));
    LinkModel* second = Throw();
    ASSERT_TRUE(harness->StepUntil([&] { return StatusOf(second) == LinkStatus::Get; }, 30));
    // Two frames must be enough, so the first tether ends through the takeover and not at the
    // close of its own slow drag.
    EXPECT_EQ(UntilEnded(first, 2), "Other link: 0");
    // The second tether completes its drag and leaves u2 in front of u1; a drag towards u3 would
    // have kept it near z = 6.
    EXPECT_EQ(UntilEnded(second), std::string());
    EXPECT_NEAR(PositionOn(*server, "u2").z, 1.5F, 0.1F) << "the new holder's drag";
}

} // namespace
} // namespace VT::HomingTest
