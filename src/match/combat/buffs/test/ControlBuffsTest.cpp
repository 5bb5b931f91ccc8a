/*
 * Applies control buffs in live matches and checks what the server and both clients then see:
 * reported status kinds, interrupted casts, impulses, body constraints and positions. Two fixtures
 * share one list of modifier records. One runs the hand match, where spells log their
 * interruptions, and the other the arena match, where avatars have bodies that move. Tests apply a
 * modifier by id on the server and let two frames pass before they read the peers, so a check made
 * without those frames could miss the clients' state.
 */
#include "BuffMatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/Rigidbody.h"
#include "match/arena/PlayerForceController.h"
#include "match/combat/buffs/ControlBuffs.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/RushAbilityKind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace VT::BuffTest {

// The rush spell as far as a silence knows it: of the rush kind.
class RushSpell : public HandTest::TestSpell, public Gameplay::Abilities::RushAbilityKind {
    VT_NETWORK_CLASS(RushSpell);
};
VT_NETWORK_DESCRIBE(RushSpell, HandTest::TestSpell) {}

namespace {

// The constructor of ControlBuffs looks this id up among the other records and puts RushSpell
// behind its template path.
constexpr const char* RushCard = "200009";

// The list is built on the first call and then shared by both fixtures. They copy the pointers,
// not the records, so a test that changed a record would change it for later tests in the same
// process.
const std::vector<std::shared_ptr<DC::ModifierServerData>>& ControlRecords() {
    static const auto records = [] {
        auto push = Buff<DC::PushBuffData>();
        // The level picks the entry: a push at level 1 uses 20, which is the force the push test
        // expects.
        push->ForceList = std::vector<float>{10, 20};
        auto taunt = Buff<DC::MovementTauntBuffData>();
        taunt->FollowDistance = 3;
        auto needleStun = Record("needlestun", {Buff<DC::StunBuffData>()}, 1);
        auto needle = Buff<DC::NeedleMoveSpeedBuffData>();
        needle->MoveSpeed = std::vector<float>{0.1F};
        // The same stun record is both referenced here and listed on its own below, so it is also
        // registered under its id.
        needle->StunBuff = needleStun;
        return std::vector{Record("stunned", {Buff<DC::StunBuffData>()}),
                           needleStun,
                           Record("needle", {needle}, 100, DC::StackMode::SEPARATE),
                           Record("root", {Buff<DC::RootBuffData>()}),
                           Record("silence", {Buff<DC::SilenceBuffData>()}),
                           Record("blockcontrol", {Buff<DC::BlockControlBuffData>()}),
                           Record("blockmelee", {Buff<DC::BlockMeleeBuffData>()}),
                           Record("castbreaker", {Buff<DC::CastBreakerBuffData>()}),
                           Record("astralform", {Buff<DC::AstralBuffData>()}),
                           Record("push", {push}),
                           Record("lock", {Buff<DC::PhysicLockerBuffData>()}),
                           Record("fright", {Buff<DC::FearBuffData>()}),
                           Record("taunt", {taunt})};
    }();
    return records;
}

struct ControlBuffs : BuffMatch {
    ControlBuffs() {
        records.insert(records.end(), ControlRecords().begin(), ControlRecords().end());
        std::string rushPath;
        for (const auto& record : otherRecords) {
            // The cast inside is unchecked, so the record under this id has to be a weapon card.
            if (record->Id == RushCard) {
                rushPath = std::static_pointer_cast<DC::WeaponCardServerData>(record)->AbilityBehaviourPrefabPath();
            }
        }
        // The old hook is captured by value before peerSetUp is overwritten, so the new one can
        // still call it. It runs first: whatever template it leaves under rushPath is then dropped
        // and replaced by one that builds a RushSpell. In the opposite order the replacement would
        // be in place before the old hook ran.
        peerSetUp = [base = peerSetUp, rushPath](Peer& peer) {
            base(peer);
            Engine::ObjectTemplates::Unregister(rushPath);
            Engine::RegisterNetworkTemplate(rushPath, [](Engine::GameObject& root) { root.AddComponent<RushSpell>(); });
        };
    }
    void SetUp() override { StartHand(); }

    // The kinds the avatar reports on the peer, by short names.
    std::vector<std::string> Kinds(Peer& peer, Player* player) {
        ModifiersBehaviour* modifiers = Modifiers(peer, player);
        return peer.Run([&] {
            // Names are collected in the order of the list below, not the order of activation, so
            // expected vectors must follow it: control, cast, move, melee, astralform, fright.
            std::vector<std::string> kinds;
            const auto& status = modifiers->Status;
            for (auto [name, on] : {std::pair{"control", status.Check<Exp::IControlDisable>()},
                                    std::pair{"cast", status.Check<Exp::ICastDisable>()},
                                    std::pair{"move", status.Check<Exp::IMoveDisable>()},
                                    std::pair{"melee", status.Check<Exp::IMeleeDisable>()},
                                    std::pair{"astralform", status.Check<Exp::IAstral>()},
                                    std::pair{"fright", status.Check<Exp::IFearBuff>()}}) {
                if (on) {
                    kinds.emplace_back(name);
                }
            }
            return kinds;
        });
    }
    bool CanMove(Peer& peer, Player* player) {
        ModifiersBehaviour* modifiers = Modifiers(peer, player);
        return peer.Run([&] { return modifiers->CanMove(); });
    }
    // Counts exact log entries over the whole match so far. Nothing clears the log between steps
    // of a test, so callers compare running totals.
    long Interrupts(Peer& peer, const std::string& card) {
        const std::vector<std::string> log = SpellLog(peer);
        return std::count(log.begin(), log.end(), "interrupt " + card);
    }
};

// Each row demands the exact set of kinds, so an extra kind fails as surely as a missing one. The
// empty rows state that castbreaker and lock report none of the six kinds.
TEST_F(ControlBuffs, EachBuffReportsItsKindsOnEveryPeerWhileItLasts) {
    const struct {
        const char* Modifier;
        std::vector<std::string> Kinds;
    } cases[] = {
        {"stunned", {"control", "cast", "move"}},
        {"root", {"move"}},
        {"silence", {"cast"}},
        {"blockcontrol", {"control", "cast"}},
        {"blockmelee", {"melee"}},
        {"castbreaker", {}},
        {"astralform", {"astralform"}},
        {"push", {"cast"}},
        {"lock", {}},
        {"fright", {"cast", "fright"}},
        {"taunt", {"cast", "fright"}},
    };
    for (const auto& row : cases) {
        ApplyFrom(u1, row.Modifier, u2);
        for (Peer* peer : Everyone()) {
            EXPECT_EQ(Kinds(*peer, u1), row.Kinds) << row.Modifier << " on " << peer->Name();
        }
        // The next row starts on the same avatar, so kinds left over from this one would mix with
        // its own.
        Remove(u1, row.Modifier);
        for (Peer* peer : Everyone()) {
            EXPECT_TRUE(Kinds(*peer, u1).empty()) << row.Modifier << " ended, on " << peer->Name();
        }
    }
}

// Both modifiers forbid movement. If the end of the root simply switched movement back on, the
// avatar would walk while still stunned; the checks after the first removal catch that.
TEST_F(ControlBuffs, ARootEndingUnderAStunLeavesTheAvatarUnableToMoveUntilTheStunEnds) {
    ApplyFrom(u1, "stunned", u2);
    ApplyFrom(u1, "root", u2);
    Remove(u1, "root");
    for (Peer* peer : Everyone()) {
        EXPECT_FALSE(CanMove(*peer, u1)) << peer->Name();
    }
    Remove(u1, "stunned");
    for (Peer* peer : Everyone()) {
        EXPECT_TRUE(CanMove(*peer, u1)) << peer->Name();
    }
}

TEST_F(ControlBuffs, ASilenceBreaksEveryCastButTheRushWhichAStunBreaksToo) {
    ApplyFrom(u1, "silence", u2);
    EXPECT_EQ(Interrupts(*server, "200002"), 1);
    EXPECT_EQ(Interrupts(*server, RushCard), 0) << "the rush goes on under a silence";
    Remove(u1, "silence");
    // The totals run on: the ordinary spell goes from 1 to 2, while the rush gets its first
    // interruption. The two cast breakers below then bring the ordinary spell to 4.
    ApplyFrom(u1, "stunned", u2);
    EXPECT_EQ(Interrupts(*server, "200002"), 2);
    EXPECT_EQ(Interrupts(*server, RushCard), 1);
    // Every activation breaks again, a restart included.
    ApplyFrom(u1, "castbreaker", u2);
    ApplyFrom(u1, "castbreaker", u2);
    EXPECT_EQ(Interrupts(*server, "200002"), 4);
}

TEST_F(ControlBuffs, TheFourthNeedleOfOneSenderStunsOnce) {
    for (int needle = 1; needle <= 5; ++needle) {
        ApplyFrom(u1, "needle", u2);
        // Needles 1 to 3 leave the count at 0. The fourth brings in the stun, which breaks the
        // cast once, and the fifth must leave the count at 1 instead of stunning again.
        EXPECT_EQ(Interrupts(*server, "200002"), needle >= 4 ? 1 : 0) << "needle " << needle;
        if (needle == 4) {
            for (Peer* peer : Everyone()) {
                // The kinds are exactly those of a stun, so the needles themselves add none.
                EXPECT_EQ(Kinds(*peer, u1), (std::vector<std::string>{"control", "cast", "move"})) << peer->Name();
            }
        }
    }
}

struct MovingControlBuffs : ArenaBuffMatch {
    MovingControlBuffs() { records.insert(records.end(), ControlRecords().begin(), ControlRecords().end()); }
    void SetUp() override { StartArena(); }
};

TEST_F(MovingControlBuffs, APushThrowsALivingAvatarAwayFromTheSenderAndLeavesADeadOneAlone) {
    std::vector<Vector3> impulses;
    // The listener sits on u1's own client, which owns the avatar's movement in this match.
    auto* forces = PartOn<PlayerForceController>(*c1, "u1");
    c1->Run([&] { forces->OnImpulse.Subscribe([&](Vector3 force, std::string) { impulses.push_back(force); }); });
    ApplyFrom("u1", "push", "u2", 1);
    ASSERT_EQ(impulses.size(), 1U);
    // With u1 at x = -5 and u2 at x = 5, the direction away from the sender is -x, and level 1
    // selects 20 from the list {10, 20}, giving -20.
    EXPECT_NEAR(impulses[0].x, -20, 1e-3) << "away from u2, to the west, with the force of level 1";
    EXPECT_NEAR(impulses[0].z, 0, 1e-3);
    // The first push is taken off so that the second one is a fresh activation; what differs then
    // is that the avatar is dead.
    Remove("u1", "push");
    auto* agent = AgentOn(*server, "u1");
    server->Run([&] { agent->Alive = false; });
    harness->Step(2);
    ApplyFrom("u1", "push", "u2", 1);
    EXPECT_EQ(impulses.size(), 1U) << "no push on a dead avatar";
}

TEST_F(MovingControlBuffs, TheBodyLockFreezesTheBodyAndReleasesAllButHeightAndTilt) {
    using C = Engine::RigidbodyConstraints;
    ApplyFrom("u1", "lock", "u2");
    for (Peer* peer : Everyone()) {
        Engine::Rigidbody* locked = PartOn<Engine::Rigidbody>(*peer, "u1");
        EXPECT_TRUE(peer->Run([&] { return locked->isKinematic(); })) << peer->Name();
        EXPECT_EQ(peer->Run([&] { return locked->constraints(); }), C::FreezeAll) << peer->Name();
    }
    Remove("u1", "lock");
    for (Peer* peer : Everyone()) {
        Engine::Rigidbody* released = PartOn<Engine::Rigidbody>(*peer, "u1");
        EXPECT_FALSE(peer->Run([&] { return released->isKinematic(); })) << peer->Name();
        // What stays frozen is height and tilt, so the released body can move over the ground and
        // turn about the vertical axis.
        EXPECT_EQ(peer->Run([&] { return released->constraints(); }),
                  C::FreezePositionY | C::FreezeRotationX | C::FreezeRotationZ)
            << peer->Name();
    }
}

TEST_F(MovingControlBuffs, AFearFromTheEastRunsWestFirstCurvingByParityAroundACircleOfRadiusOne) {
    for (std::int32_t level : {0, 1}) {
        Teleport("u1", {-5, 0, 0});
        Teleport("u2", {5, 0, 0});
        const Vector3 start = PositionOn(*c1, "u1");
        auto* agent = AgentOn(*server, "u1");
        // Health enters the parity below, so it is read before the fear is applied.
        const std::int32_t health = server->Run([&] { return agent->RemainHealth.Get(); });
        // The level changes the sum by one, so with equal ids and health the two rounds run in
        // opposite senses. For example, ids 3 and 4 with health 100 give 107 at level 0, which is
        // odd, and 108 at level 1, which is even.
        const std::uint32_t sum = NetId("u1") + NetId("u2") + static_cast<std::uint32_t>(health + level);
        const bool clockwise = sum % 2 == 0;
        ApplyFrom("u1", "fright", "u2", level);
        const Vector3 early = PositionOn(*c1, "u1") - start;
        EXPECT_LT(early.x, -0.05F) << "runs west first, level " << level;
        EXPECT_LT(std::fabs(early.z), std::fabs(early.x)) << level;
        float farthest = 0;
        Vector3 last = early;
        for (int frame = 0; frame < 40; ++frame) {
            harness->Step(1);
            last = PositionOn(*c1, "u1") - start;
            farthest = std::max(farthest, Vector3(last.x, 0, last.z).magnitude());
        }
        // The farthest point of a circle of radius 1 from a point on it is its diameter, 2, and
        // the limit leaves 0.2 of slack. The lower bound shows that the avatar really went round
        // and did not stop early.
        EXPECT_LT(farthest, 2.2F) << "a circle of radius 1 through the start, level " << level;
        EXPECT_GT(farthest, 1.0F) << level;
        // Clockwise turns to the south of the first run, the other sense to the north.
        EXPECT_EQ(last.z < 0, clockwise) << "level " << level;
        // The fear must end before the next round teleports both avatars back to their starting
        // points.
        Remove("u1", "fright");
    }
}

TEST_F(MovingControlBuffs, ATauntWalksTheCarrierToWithinFollowDistanceOfTheSenderAndKeepsItThere) {
    ApplyFrom("u1", "taunt", "u2");
    harness->Step(120);
    const float reached = PositionOn(*c1, "u1").x;
    // The sender stands at x = 5 and the follow distance is 3, so the walk from x = -5 should end
    // near x = 2.
    EXPECT_NEAR(reached, 2, 0.3F) << "3 units short of u2";
    harness->Step(30);
    EXPECT_NEAR(PositionOn(*c1, "u1").x, reached, 0.1F) << "it stands within the follow distance";
    EXPECT_NEAR(PositionOn(*server, "u1").x, reached, 0.3F) << "the server follows the owner";
    Remove("u1", "taunt");
}

} // namespace
} // namespace VT::BuffTest
