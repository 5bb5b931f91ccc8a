#include "testing/match/SpellFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "match/spells/area/PrisonAbility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace VT::SpellMatch {
namespace {

using Gameplay::Abilities::PrisonAbility;
constexpr const char* Card = "200030";

// Radius 2.5 m (catching 2.165 m), reach 11 m, active for 3 s after 1.4 s; two pooled prisons.
struct PrisonTest : SpellFixture {
    PrisonTest() {
        cardFiles = {"200030_Prison"};
        modifierFiles = {"300023_PrisonDamageZone"};
    }
    void Begin() {
        StartSpells({Card});
        ASSERT_FALSE(HasFatalFailure());
    }
    void Drop(Vector3 at) {
        SetMana(u1, 10);
        ASSERT_TRUE(Cast(Card, at));
        Wait(0.5F);
    }
    bool Caught(const std::string& userId) {
        const auto active = Modifiers(userId);
        return std::find(active.begin(), active.end(), "300023") != active.end();
    }
    Vector3 PrisonOn(Peer& peer, std::size_t slot) {
        auto* spell = SpellOf<PrisonAbility>(peer, Owner, Card);
        return peer.Run([&] { return spell->Pool()[slot]->transform().position(); });
    }
};

TEST_F(PrisonTest, AnActivePrisonCatchesTheEnemyPlayersWithinItsRadiusEveryHalfSecond) {
    Begin();
    PlaceUser(Enemy, {2.0F, 0, 5});
    PlaceUser(Mate, {0, 0, 5});
    PlaceUnit(dummyId, {-1, 0, 5});
    Drop({0, 0, 5});
    Wait(0.6F);
    EXPECT_FALSE(Caught(Enemy)) << "not before its activation";
    Wait(0.8F);
    EXPECT_TRUE(Caught(Enemy));
    EXPECT_FALSE(Caught(Mate));
    EXPECT_TRUE(ModifiersOf(*server, dummyId).empty());
    Wait(4);

    PlaceUser(Enemy, {2.3F, 0, 5});
    Drop({0, 0, 5});
    Wait(2);
    EXPECT_FALSE(Caught(Enemy)) << "2.3 m is past the catching radius";
    PlaceUser(Enemy, {0.5F, 0, 5});
    Wait(0.5F);
    EXPECT_TRUE(Caught(Enemy)) << "a latecomer is caught at the next search";
}

TEST_F(PrisonTest, CastsTakeThePooledPrisonsInTurnOnEveryPeer) {
    Begin();
    Drop({0, 0, 4});
    Drop({3, 0, 4});
    Drop({-3, 0, 4});
    for (Peer* peer : {server, c2}) {
        EXPECT_EQ(PrisonOn(*peer, 0), (Vector3{-3, 0, 4})) << peer->Name();
        EXPECT_EQ(PrisonOn(*peer, 1), (Vector3{3, 0, 4})) << peer->Name();
    }
}

TEST_F(PrisonTest, TheServerBringsAPointPastTheReachBackOntoIt) {
    Begin();
    SetMana(u1, 10);
    HandTest::ScriptedHand* mine = HandIn(*c1, Owner);
    auto* spell = SpellOf(*c1, Owner, Card);
    const std::uint32_t spellId = c1->Run([&] { return spell->netId(); });
    const int slot = SlotOf(Owner, Card);
    // A modified client: a point 30 m away, sent as it is.
    c1->Run([&] {
        mine->SendCast(spellId, Engine::Quaternion::identity, {0, 0, 30}, static_cast<std::uint32_t>(slot), false, 0);
    });
    Wait(0.5F);
    const Vector3 at = PrisonOn(*server, 0);
    EXPECT_NEAR(at.z, 11.0F, 0.01F);
    EXPECT_NEAR(at.x, 0.0F, 0.01F);
    EXPECT_EQ(PrisonOn(*c2, 0), at);
}

} // namespace
} // namespace VT::SpellMatch
