/*
 * Calls the pull component of a body directly on the server, without a flying tether, and checks
 * what happens to that body. OnStartPull records the owning spell and the speed, FixedUpdatePull
 * moves the body one step, and OnEndPull undoes the state when the owning spell asks for it. The
 * block, the link speed and the stun travel to the clients, so the tests step the harness before
 * reading them there. The last test needs no pull: it asks the static GetSafeTargetPosition where
 * a drag should end.
 */
#include "HomingFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "match/arena/Movement.h"
#include "match/arena/MovementStateModel.h"
#include "match/spells/catalogue/LinkPullable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace VT::HomingTest {
namespace {

using Gameplay::Abilities::AbilityModel;
using Gameplay::Abilities::LinkPullable;

struct LinkPullableTest : HomingFixture {
    void SetUp() override {
        StartWith("");
        Teleport("u1", {0, 0, 0});
        Teleport("u2", {0, 0, 6});
    }
    LinkPullable* PullableOf(const std::string& userId) {
        return OnServer([&] { return ServerPlayer(userId)->GetComponent<LinkPullable>(); });
    }
    // Two spells of u1's hand, to pull with.
    AbilityModel* SpellOfU1(int slot) {
        // The slot indexes u1's hand on the server and must lie inside it. The id found there is
        // matched against the spells on the server; the result is null when none has it.
        const std::uint32_t id = HandOn(*server, "u1")[static_cast<std::size_t>(slot)];
        return OnServer([&]() -> AbilityModel* {
            for (auto* spell : Engine::Object::FindObjectsOfType<AbilityModel>()) {
                if (spell->netId() == id) {
                    return spell;
                }
            }
            return nullptr;
        });
    }
    bool BlockedOn(Peer& peer, const std::string& userId) {
        Player* player = On(peer, userId);
        // Read from the peer's own copy of the player, so the answer is what that peer has
        // received, not what the server holds.
        return peer.Run([&] { return player->GetComponent<MovementStateModel>()->IsBlockedByLink.Get(); });
    }
    float LinkSpeedOn(Peer& peer, const std::string& userId) {
        Player* player = On(peer, userId);
        return peer.Run([&] { return player->GetComponent<Movement>()->LinkSpeed.Get(); });
    }
};

TEST_F(LinkPullableTest, AnEnemyPullBlocksAndStunsTheBodyUntilTheSpellThatOwnsItEndsIt) {
    LinkPullable* victim = PullableOf("u2");
    AbilityModel* first = SpellOfU1(0);
    AbilityModel* second = SpellOfU1(1);
    OnServer([&] { victim->OnStartPull(u1->AsNetId(), 10, first); });
    harness->Step(3);
    for (Peer* peer : {server, c1, c2}) {
        EXPECT_TRUE(BlockedOn(*peer, "u2"));
        EXPECT_FLOAT_EQ(LinkSpeedOn(*peer, "u2"), 10);
        EXPECT_TRUE(HasModifier(*peer, "u2", LinkPullable::PullModifierId));
    }

    // A second spell takes the body over; the first one's end is ignored.
    OnServer([&] { victim->OnStartPull(u1->AsNetId(), 4, second); });
    // The owner is now the second spell, so an end from the first must change nothing: the speed
    // stays 4, and block and stun stay on. Otherwise a late end from the old spell would free a
    // body that another one still drags.
    OnServer([&] { victim->OnEndPull(first); });
    harness->Step(3);
    EXPECT_EQ(OnServer([&] { return victim->CurrentAbility(); }), second);
    EXPECT_FLOAT_EQ(OnServer([&] { return victim->PullSpeed(); }), 4);
    EXPECT_TRUE(BlockedOn(*c2, "u2"));
    EXPECT_TRUE(HasModifier(*server, "u2", LinkPullable::PullModifierId));

    OnServer([&] { victim->OnEndPull(second); });
    harness->Step(3);
    EXPECT_EQ(OnServer([&] { return victim->CurrentAbility(); }), nullptr);
    for (Peer* peer : {server, c1, c2}) {
        EXPECT_FALSE(BlockedOn(*peer, "u2"));
        EXPECT_FLOAT_EQ(LinkSpeedOn(*peer, "u2"), 0);
        EXPECT_FALSE(HasModifier(*peer, "u2", LinkPullable::PullModifierId));
    }
}

TEST_F(LinkPullableTest, APullByTheBodysOwnSideAddsNoStunButItsEndStillRemovesOne) {
    LinkPullable* self = PullableOf("u1");
    AbilityModel* spell = SpellOfU1(0);
    // u1 is both the puller and the body here, so the two are on one side: the block is set, but
    // no stun.
    OnServer([&] { self->OnStartPull(u1->AsNetId(), 20, spell); });
    harness->Step(3);
    EXPECT_TRUE(BlockedOn(*c1, "u1"));
    EXPECT_FALSE(HasModifier(*server, "u1", LinkPullable::PullModifierId));

    // The pull added no stun, so one is put on by hand. That it disappears shows that OnEndPull
    // removes the modifier without asking whether this pull had set it.
    Apply(u1, LinkPullable::PullModifierId);
    OnServer([&] { self->OnEndPull(spell); });
    harness->Step(3);
    EXPECT_FALSE(HasModifier(*server, "u1", LinkPullable::PullModifierId));
    EXPECT_FALSE(HasModifier(*c1, "u1", LinkPullable::PullModifierId));
}

TEST_F(LinkPullableTest, APullStepKeepsClearOfTheFirstRealWallOnItsWay) {
    LinkPullable* victim = PullableOf("u2");
    AbilityModel* spell = SpellOfU1(0);
    Teleport("u2", {0, 0, 10});
    OnServer([&] { victim->OnStartPull(u1->AsNetId(), 10, spell); });
    struct Case {
        const char* Name;
        float WallAt; // distance along the path to the wall's near face; 0: no wall
        const char* Tag;
        float Expected; // the body's z after one step towards z = 0
    };
    // The expected values fit the smaller of two lengths: the whole step of 0.2, and the distance
    // to the wall less 0.6. For 0.7 that is 0.1, so z goes from 10 to 9.9; for 0.4 it is -0.2, so
    // the body backs off to 10.2.
    const std::vector<Case> cases = {
        {"no wall: a whole step (10 x 0.02)", 0, "", 9.8F},
        {"a wall at 0.4: a step of -0.2", 0.4F, "", 10.2F},
        {"a wall at 0.7: a step of 0.1", 0.7F, "", 9.9F},
        {"a wall tagged IgnoreProjectiles does not count", 0.4F, "IgnoreProjectiles", 9.8F},
        {"a wall tagged MapLimit does not count", 0.4F, "MapLimit", 9.8F},
    };
    for (const Case& c : cases) {
        Teleport("u2", {0, 0, 10});
        Engine::GameObject* wall = nullptr;
        // The wall is 0.2 thick, so its centre lies 0.1 beyond the near face: for 0.4 the centre
        // is at z = 9.5 and the near face at 9.6.
        if (c.WallAt > 0) {
            // A trigger, so that the body does not bounce off it meanwhile.
            wall = Wall({0, 0, 10 - c.WallAt - 0.1F}, {2, 2, 0.2F}, c.Tag);
            OnServer([&] { wall->GetComponent<Engine::BoxCollider>()->setIsTrigger(true); });
            harness->Step(1);
        }
        const auto [z, facing] = OnServer([&] {
            // One pull step is run by hand and the body is read within the same server call, so no
            // harness step comes between them.
            victim->FixedUpdatePull({0, 0, 0});
            const auto* body = ServerPlayer("u2")->GetComponent<Engine::Rigidbody>();
            return std::pair{body->position().z, body->rotation() * Vector3::forward};
        });
        EXPECT_NEAR(z, c.Expected, 1e-4) << c.Name;
        EXPECT_NEAR(facing.z, -1, 1e-4) << c.Name << ": turned to the destination";
        if (wall) {
            // The wall gets a step to disappear, so that it does not stand in the way of the next
            // case.
            OnServer([&] { Engine::Object::Destroy(wall); });
            harness->Step(1);
        }
    }
}

TEST_F(LinkPullableTest, TheSafeDestinationLiesInFrontOfThePullingPointAndOutOfAWallBelowIt) {
    struct Case {
        const char* Name;
        // Decides alone whether a wall is built; without it the centre and size are not used.
        bool WithWall;
        Vector3 WallCentre;
        Vector3 WallSize;
        Vector3 Expected;
    };
    // The walls lie below the sphere cast's start; their boundary points keep the bounds' height.
    const std::vector<Case> cases = {
        {"no wall: 1.5 in front", false, {}, {}, {0, 0, 1.5F}},
        {"a boundary 1.89 from the pulling point is kept", true, {0, -1.5F, 1.2F}, {8, 1, 4.4F}, {0, -1, -1.6F}},
        {"a boundary 1.08 from it moves 0.42 sideways, away from the wall's centre",
         true,
         {0.5F, -1.5F, 2},
         {4, 1, 2},
         {-0.422967F, -1, 0.4F}},
        {"the other side for a centre on the other side", true, {-0.5F, -1.5F, 2}, {4, 1, 2}, {0.422967F, -1, 0.4F}},
        {"a centre as far from both sides: the first", true, {0, -1.5F, 2}, {4, 1, 2}, {-0.422967F, -1, 0.4F}},
    };
    for (const Case& c : cases) {
        Engine::GameObject* wall = c.WithWall ? Wall(c.WallCentre, c.WallSize) : nullptr;
        harness->Step(1);
        // The second argument is the pulling point. In the third case the wall's near edge is at z
        // = 1 and its top at y = -1; 0.6 before that edge lies (0, -1, 0.4), which is 1.077 from
        // the origin. The missing 1.5 - 1.077 = 0.423 is made up along x, on the negative side
        // because the wall's centre is at x = 0.5. In the second case the edge at z = -1 gives
        // -1.6, already 1.89 away, so nothing is added.
        const Vector3 safe = OnServer([&] { return LinkPullable::GetSafeTargetPosition({0, 0, 10}, {0, 0, 0}); });
        EXPECT_NEAR(safe.x, c.Expected.x, 1e-4) << c.Name;
        EXPECT_NEAR(safe.y, c.Expected.y, 1e-4) << c.Name;
        EXPECT_NEAR(safe.z, c.Expected.z, 1e-4) << c.Name;
        if (wall) {
            OnServer([&] { Engine::Object::Destroy(wall); });
            harness->Step(1);
        }
    }
}

} // namespace
} // namespace VT::HomingTest
