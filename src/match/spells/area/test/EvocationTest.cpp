/*
 * Channels a spell that pays mana over time and checks the payments, what breaks the channel and
 * how the server guards both. Begin starts the match, sets the mana and casts; two steps later the
 * channel should be visible on the server and the clients through IsCasting and the movement
 * block. The client asks for its points through AddMana and the server grants them by its own
 * clock, so one test sends requests too early and another silences the client.
 */
#include "testing/match/SpellFixture.h"

#include "engine/core/GameObject.h"
#include "match/arena/MovementStateModel.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/area/EvocationAbility.h"

#include <gtest/gtest.h>

#include <string>

namespace VT::SpellMatch {
namespace {

using Gameplay::Abilities::EvocationAbility;

constexpr const char* EvocationCard = "900105";

// A channel of 2.2 s: a point every 0.44 s (four of them at 0.1 s frames), then the bonus of 5; damage above
// 50 breaks it.
struct EvocationTest : SpellFixture {
    EvocationTest() {
        // Built from the Surge card with a new Id and a behaviour path that leads to the template
        // below. It costs nothing, so changes in mana come from the channel alone.
        AddCardVariant("200054_Surge", R"({"Id": "900105", "AbilityBehaviourPrefabPath": "Test/Spells/Evocation",
                                         "_durationList": [2.2], "ManaCost": 0})");
        spellTemplates["Test/Spells/Evocation"] = [](Engine::GameObject& root) {
            root.AddComponent<AuthorityOverUserId>();
            root.AddComponent<EvocationAbility>()->_damageTreshold = {50};
        };
    }
    void Begin(std::int32_t mana, bool host = false) {
        StartSpells({EvocationCard}, host);
        // A failed ASSERT in a helper leaves that helper only, so the failure has to be looked up
        // here before going on.
        ASSERT_FALSE(HasFatalFailure());
        SetMana(u1, mana);
        ASSERT_TRUE(Cast(EvocationCard, {0, 0, 3}));
        harness->Step(2);
    }
    bool Blocked(Peer& peer) {
        MovementStateModel* state = MovementStateOn(peer, Owner);
        return peer.Run([&] { return state->IsBlockedByAbility.Get(); });
    }
    bool Casting(Peer& peer) {
        auto* spell = SpellOf(peer, Owner, EvocationCard);
        return peer.Run([&] { return spell->IsCasting(); });
    }
    void Hit(std::int32_t damage) {
        OnServer([&] {
            AgentOf(u1)->ReceiveDamage(IdOf(Enemy), damage, DamageReason::Weapon, "test", "test", {}, {}, {}, false);
        });
        // The steps let a broken channel reach the clients before they are read.
        harness->Step(2);
    }
};

TEST_F(EvocationTest, AFullChannelPaysAPointPerIntervalThenTheBonusAndEndsEverywhere) {
    // Runs once with a dedicated server and once with a host. The reset at the end of the loop
    // tears the match down, so the second round begins with a new one.
    for (bool host : {false, true}) {
        Begin(0, host);
        ASSERT_FALSE(HasFatalFailure());
        for (Peer* peer : {server, c1, c2}) {
            EXPECT_TRUE(Blocked(*peer)) << peer->Name();
            EXPECT_TRUE(Casting(*peer)) << peer->Name();
        }
        Wait(1.2F);
        EXPECT_EQ(ManaOf(u1), 2) << (host ? "host" : "server");
        Wait(1.6F);
        // Four points and the bonus: 4 + 5.
        EXPECT_EQ(ManaOf(u1), 9);
        for (Peer* peer : {server, c1, c2}) {
            EXPECT_FALSE(Blocked(*peer)) << peer->Name();
            EXPECT_FALSE(Casting(*peer)) << peer->Name();
        }
        harness.reset();
    }
}

TEST_F(EvocationTest, DamageAboveTheThresholdBreaksTheChannelWithoutTheBonus) {
    Begin(0);
    Wait(0.6F);
    Hit(50);
    EXPECT_TRUE(Casting(*server)) << "equal to the threshold";
    // One point of damage is far below the threshold by itself; it breaks the channel because
    // damage adds up, 50 + 1 = 51.
    Hit(1);
    EXPECT_FALSE(Casting(*server));
    EXPECT_FALSE(Blocked(*c2));
    EXPECT_EQ(ManaOf(u1), 1) << "the point already paid stays";
    // Goes past the full 2.2 s, when the bonus would have come.
    Wait(3);
    EXPECT_EQ(ManaOf(u1), 1);
}

TEST_F(EvocationTest, AtFullManaTheChannelEndsAtOnceWithTheCappedBonus) {
    // The mana is at its cap from the start, so the bonus of 5 leaves it at 12.
    Begin(12);
    EXPECT_EQ(ManaOf(u1), 12);
    EXPECT_FALSE(Casting(*server));
    EXPECT_FALSE(Blocked(*c2));
}

TEST_F(EvocationTest, TheServerGrantsNoMoreManaThanItsClockAllowsAndOneBonus) {
    Begin(0);
    // This is the owner's client's copy of the spell; its requests go to the server, where ManaOf
    // is then checked.
    auto* mine = SpellOf<EvocationAbility>(*c1, Owner, EvocationCard);
    // A modified client: asks for points and bonuses at once, and for more than a bonus.
    c1->Run([&] {
        for (int ask = 0; ask < 5; ++ask) {
            mine->AddMana(1);
        }
        mine->AddMana(5);
        mine->AddMana(5);
        mine->AddMana(12);
    });
    harness->Step(1);
    EXPECT_EQ(ManaOf(u1), 0) << "no point before the first interval, no bonus before the channel ran its course";
    c1->Run([&] { mine->AddMana(5); });
    Wait(1.2F);
    EXPECT_EQ(ManaOf(u1), 2) << "the bonus is not paid halfway";
    Wait(1.8F);
    // Again 4 + 5, so the refused requests neither added anything nor used up what the channel was
    // due.
    EXPECT_EQ(ManaOf(u1), 9) << "the client's own points and its bonus at the end, never a second bonus";
    c1->Run([&] { mine->AddMana(1); });
    harness->Step(2);
    EXPECT_EQ(ManaOf(u1), 9) << "outside the channel";
}

TEST_F(EvocationTest, TheServerEndsAChannelItsClientNeverEndsAndEveryServerSideBreakReachesTheClients) {
    Begin(0);
    auto* mine = SpellOf<EvocationAbility>(*c1, Owner, EvocationCard);
    // Stops the client's side of the channel, so the server never hears that it ended and has to
    // close it by its own clock.
    c1->Run([&] { mine->StopAllCoroutines(); });
    Wait(2.5F);
    // The 2.2 s are over, but the server waits a little longer for the client's word; a second
    // later it has given up.
    EXPECT_TRUE(Casting(*server)) << "within the margin";
    Wait(1);
    EXPECT_FALSE(Casting(*server));
    EXPECT_FALSE(Blocked(*c2));
    EXPECT_FALSE(Blocked(*c1));

    // At full mana a channel ends at once, so the second one starts from zero.
    SetMana(u1, 0);
    ASSERT_TRUE(Cast(EvocationCard, {0, 0, 3}));
    harness->Step(3);
    EXPECT_TRUE(Blocked(*c2));
    Apply(u1, "stun");
    EXPECT_FALSE(Casting(*server));
    for (Peer* peer : {server, c1, c2}) {
        EXPECT_FALSE(Blocked(*peer)) << peer->Name();
    }
}

} // namespace
} // namespace VT::SpellMatch
