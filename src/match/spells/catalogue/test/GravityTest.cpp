/*
 * Casts gravity wells and checks whom they pull, whom they hurt and when they end. Several wells
 * can exist in a world, so Active filters them by state on a given peer, and the waiting helpers
 * step frames until the number of active ones is right. A test places its units, casts, waits for
 * the activation, samples velocity and health a few frames into the well's life and then waits for
 * its end. Velocities are read per peer, because the peer that moves a unit depends on whether a
 * human or a bot controls it.
 */
#include "PlacedSpellTestSupport.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "match/arena/MovementStateModel.h"
#include "match/spells/catalogue/Gravity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::PlacedTest {
namespace {

using Gameplay::Model::GravityProjectileModel;

struct GravityTest : PlacedSpellFixture {
    std::vector<GravityProjectileModel*> Active(Peer& peer) {
        std::vector<GravityProjectileModel*> active;
        for (GravityProjectileModel* well : peer.FindAll<GravityProjectileModel>()) {
            if (peer.Run([&] { return well->IsActive(); })) {
                active.push_back(well);
            }
        }
        return active;
    }
    // Waits for exactly this count, not for at least it: with the default of 1, two wells active
    // together don't satisfy the wait.
    bool UntilActive(Peer& peer, std::size_t count = 1) {
        return harness->StepUntil([&] { return Active(peer).size() == count; }, 40);
    }
    bool UntilNoneActive() {
        return harness->StepUntil([&] { return Active(*server).empty(); }, 60);
    }
    // The velocity of the user's avatar body on the peer.
    Vector3 VelocityOn(Peer& peer, const std::string& userId) {
        Player* avatar = AvatarIn(peer, userId);
        return peer.Run([&] { return avatar->GetComponent<Engine::Rigidbody>()->velocity(); });
    }
};

TEST_F(GravityTest, AHumanIsPulledByItsOwnClientWithTheWellsStrengthAndDamagedEveryHalfSecondThenStopped) {
    StartWith(GravityCard);
    PlaceStill("u2", {0, 0, 6});
    Cast(GravityCard, {0, 0, 5}, 3);
    ASSERT_EQ(Active(*server).size(), 0U) << "the activation delay first";
    ASSERT_TRUE(UntilActive(*server));
    // Six frames take the well past its first tick at 0.5 s but not to the second at 1 s, so
    // exactly one loss of 35 is expected below.
    harness->Step(6);
    const Vector3 pull = VelocityOn(*c2, "u2");
    EXPECT_LT(pull.z, 0) << "towards the well, with the strength of the well's age on the client too";
    EXPECT_NEAR(pull.x, 0, 1e-4);
    EXPECT_EQ(VelocityOn(*server, "u2"), Vector3::zero) << "a human is moved by its own client";
    EXPECT_EQ(HealthOf(u2), 1000 - 35) << "one tick by now";

    ASSERT_TRUE(UntilNoneActive());
    EXPECT_EQ(HealthOf(u2), 1000 - 6 * 35) << "a tick every half second of the three seconds";
    EXPECT_EQ(HealthOf(u1), 1000);
    harness->Step(2);
    EXPECT_EQ(VelocityOn(*c2, "u2"), Vector3::zero) << "stopped in the last frame";
    EXPECT_TRUE(Active(*c2).empty()) << "the clients end the well too";
    // The six ticks add up to 6 * 35 = 210, sent as one entry; comparing the whole list also rules
    // out a report per tick.
    EXPECT_EQ(actions, std::vector<std::string>{"damage " + std::to_string(IdOf(u2)) + " " + std::to_string(IdOf(u1)) +
                                                " 210 210 " + GravityCard})
        << "one report per unit, with the well's whole damage";
}

struct WellCase {
    const char* Name;
    float Distance;
    const char* Modifier;
    bool Godlike;
    bool Linked;
    bool Pulled;
};

TEST_F(GravityTest, TheServerPullsABotWithinHalfAUnitBeyondTheRadiusUnlessItIsAstralGodlikeOrHeldByALink) {
    StartWith(GravityCard);
    // As a bot, u2 is moved by the server, so the pull can be read there and not on c2.
    OnServer([&] { u2->AiController->IsBot = true; });
    // The distances 4.9 and 5.1 enclose the edge of the reach from both sides. The last three
    // cases stand at 1, well inside it, so only their state can keep them from being pulled.
    for (const WellCase c :
         {WellCase{"inside", 4.9F, nullptr, false, false, true}, WellCase{"beyond", 5.1F, nullptr, false, false, false},
          WellCase{"astral", 1, AstralShift, false, false, false}, WellCase{"godlike", 1, nullptr, true, false, false},
          WellCase{"held by a link", 1, nullptr, false, true, false}}) {
        // All cases share one match, so health and both flags are written anew each time; a
        // modifier is taken off again at the end of its case.
        OnServer([&] {
            AgentOf(u2)->RemainHealth = 1000;
            AgentOf(u2)->IsGodlike = c.Godlike;
            u2->GetComponent<MovementStateModel>()->IsBlockedByLink = c.Linked;
        });
        if (c.Modifier) {
            Apply(u2, c.Modifier);
        }
        // Places the bot on the +x side at the well's own z, so a pull towards the well shows as a
        // negative x.
        PlaceStill("u2", {c.Distance, 0, 5});
        Cast(GravityCard, {0, 0, 5}, 3);
        ASSERT_TRUE(UntilActive(*server)) << c.Name;
        harness->Step(6);
        const Vector3 pull = VelocityOn(*server, "u2");
        EXPECT_EQ(pull.x < 0, c.Pulled) << c.Name << ": towards the well";
        EXPECT_EQ(HealthOf(u2) < 1000, c.Pulled) << c.Name;
        ASSERT_TRUE(UntilNoneActive());
        // A pulled bot must be stopped, while one that was not pulled must keep the value read
        // before, so the end of the well may not touch its velocity.
        EXPECT_EQ(VelocityOn(*server, "u2").x, c.Pulled ? 0.0F : pull.x) << c.Name << ": stopped at the end";
        if (c.Modifier) {
            Remove(u2, c.Modifier);
        }
    }
}

TEST_F(GravityTest, AnEnemysShieldIsOnlyHurtOnTicksWhileOtherBodiesArePulledAndHurtAndAnAllysShieldIsLeftAlone) {
    StartWith(GravityCard);
    // 15 units from the well, so that neither the damage nor the report can come from u2's own
    // avatar.
    PlaceStill("u2", {0, 0, 20});
    Gameplay::Model::DamageAgent* body = SpawnUnit({1, 0, 5});
    // The last argument is the owner: this shield belongs to the enemy u2 and the next one to the
    // caster, while the body above has none.
    Gameplay::Model::DamageAgent* shield = SpawnUnit({-1, 0, 5}, u2);
    Gameplay::Model::DamageAgent* own = SpawnUnit({0, 0, 4}, u1);
    Cast(GravityCard, {0, 0, 5}, 3);
    ASSERT_TRUE(UntilActive(*server));
    harness->Step(6);
    const auto velocity = [&](Gameplay::Model::DamageAgent* unit) {
        return OnServer([&] { return unit->GetComponent<Engine::Rigidbody>()->velocity(); });
    };
    const auto health = [&](Gameplay::Model::DamageAgent* unit) {
        return OnServer([&] { return unit->RemainHealth.Get(); });
    };
    EXPECT_LT(velocity(body).x, 0) << "pulled towards the well";
    EXPECT_EQ(health(body), 1000 - 35);
    EXPECT_EQ(velocity(shield), Vector3::zero) << "a shield is never pulled";
    EXPECT_EQ(health(shield), 1000 - 35) << "but hurt on the tick";
    EXPECT_EQ(velocity(own), Vector3::zero);
    EXPECT_EQ(health(own), 1000) << "the caster's own shield";
    ASSERT_TRUE(UntilNoneActive());
    const std::string unit = std::to_string(OnServer([&] { return body->AsNetId(); }));
    EXPECT_EQ(actions,
              std::vector<std::string>{"damage " + unit + " " + std::to_string(IdOf(u1)) + " 210 210 " + GravityCard})
        << "the shield's damage is not reported";
}

TEST_F(GravityTest, AFrameLongerThanHalfASecondTicksOnceAndTheMissedTickFollowsInTheNextFrame) {
    StartWith(GravityCard, false, 0.7);
    // The server's frames take the whole 0.7 s.
    OnServer([] { Engine::Time::setMaximumDeltaTime(1.0F); });
    PlaceStill("u2", {0, 0, 6});
    Cast(GravityCard, {0, 0, 5}, 1);
    ASSERT_TRUE(UntilActive(*server));
    std::vector<std::int32_t> health;
    // Ticks fall due every 0.5 s, but a frame runs one at most. At 2.1 s four are due (0.5, 1, 1.5
    // and 2) and three have run; the well ends at 3.5 s after five, with 1000 - 5 * 35 = 825 left.
    // Health is stored after the step, so the frame that ends the well is in the list.
    while (!Active(*server).empty()) {
        harness->Step(1);
        health.push_back(HealthOf(u2));
    }
    // Active frames at 0.7, 1.4, 2.1, 2.8 and 3.5 s of the well's life: one tick each, the last one ending it.
    EXPECT_EQ(health, (std::vector<std::int32_t>{965, 930, 895, 860, 825}));
}

TEST_F(GravityTest, OnAHostTheWellEndsOnceAndItsClientSideHearsTheEndOnce) {
    StartWith(GravityCard, true);
    int activations = 0;
    int ends = 0;
    // On a host the server and its client side share one world, so an end raised by both would be
    // counted twice by these subscribers.
    OnServer([&] {
        for (GravityProjectileModel* well : Engine::Object::FindObjectsOfType<GravityProjectileModel>()) {
            well->OnActivate.Subscribe([&activations] { ++activations; });
            well->OnDeactivate.Subscribe([&ends] { ++ends; });
        }
    });
    PlaceStill("u2", {0, 0, 6});
    Cast(GravityCard, {0, 0, 5}, 3);
    ASSERT_TRUE(UntilActive(*server));
    ASSERT_TRUE(UntilNoneActive());
    harness->Step(2);
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(HealthOf(u2), 1000 - 6 * 35);
}

TEST_F(GravityTest, CastingAgainEndsTheActiveWellAtOnceButNotOneStillWaitingForItsActivation) {
    StartWith(GravityCard);
    PlaceStill("u2", {0, 0, 6});
    Cast(GravityCard, {0, 0, 5}, 3);
    ASSERT_TRUE(UntilActive(*server));
    GravityProjectileModel* first = Active(*server)[0];
    Cast(GravityCard, {0, 0, 7}, 5);
    EXPECT_FALSE(OnServer([&] { return first->IsActive(); })) << "ended by the new cast";
    ASSERT_TRUE(UntilActive(*server));
    // The place tells the second well from the first, which stood at z = 5.
    EXPECT_EQ(OnServer([&] { return Active(*server)[0]->transform().position(); }), Vector3(0, 0, 7));
    ASSERT_TRUE(UntilNoneActive());

    // A second cast while the first well still waits leaves it be: both run their course.
    Cast(GravityCard, {0, 0, 5}, 1);
    Cast(GravityCard, {0, 0, 7}, 1);
    // Needs both wells active in the same frame, which can't happen if the second cast ended the
    // first or the first one's activation ended the second.
    EXPECT_TRUE(UntilActive(*server, 2));
}

} // namespace
} // namespace VT::PlacedTest
