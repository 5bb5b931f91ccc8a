/*
 * Checks the life of spell objects: one is made for each deck card of each player, casts reuse it,
 * and it goes when its owner does. The tests count AbilityModel objects in each peer's world and
 * compare network ids, so a replaced object is noticed even when the total stays the same. A
 * channelled card and the layout of the match itself are checked too, the latter both on a
 * dedicated server and on a host.
 */
#include "testing/match/SpellFixture.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "match/arena/LevelConfigurator.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/ModifierAbilityModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace VT::SpellMatch {
namespace {

using Ab::ModifierAbilityModel;

struct SpellObjectLifeTest : SpellFixture {
    SpellObjectLifeTest() {
        cardFiles = {"200051_IcePrison"};
        modifierFiles = {"300013_Haste"};
        // The plain modifier spell stands in for haste's own.
        spellTemplates["Spells/Haste"] = [](Engine::GameObject& root) { root.AddComponent<ModifierAbilityModel>(); };
    }
    // Collects the network id of each spell object found in that peer's world, whoever owns it.
    // The order is whatever the search gives, so callers here use only the number of ids.
    std::vector<std::uint32_t> SpellIdsOn(Peer& peer) {
        return peer.Run([] {
            std::vector<std::uint32_t> ids;
            for (Ab::AbilityModel* spell : Engine::Object::FindObjectsOfType<Ab::AbilityModel>()) {
                ids.push_back(spell->netId());
            }
            return ids;
        });
    }
};

TEST_F(SpellObjectLifeTest, EachDeckCardIsOneSpellObjectAtTheParkingPointThatEveryCastReuses) {
    StartSpells({"200011", "200051"});
    for (Peer* peer : {server, c1, c2, c3}) {
        EXPECT_EQ(SpellIdsOn(*peer).size(), 6U) << peer->Name() << ": two cards for each of three players";
    }
    auto* haste = SpellOf<ModifierAbilityModel>(*server, Owner, "200011");
    ASSERT_NE(haste, nullptr);
    // A spell object that has not been cast waits away from the arena, at x 300.
    EXPECT_EQ(OnServer([&] { return haste->transform().position(); }), (Vector3{300, 0, 0}));
    // Taken before the first cast so that it can be compared after the second. A match shows that
    // casting neither destroys nor replaces the object.
    const std::uint32_t hasteId = OnServer([&] { return haste->netId(); });

    SetMana(u1, 10);
    ASSERT_TRUE(Cast("200011", {0, 0, 3}));
    harness->Step(3);
    for (Peer* peer : {server, c1, c2, c3}) {
        EXPECT_EQ(ModifiersOf(*peer, IdOf(Owner)), std::vector<std::string>{"300013"}) << peer->Name();
    }
    // The card costs 2 of the 10 mana just set.
    EXPECT_EQ(ManaOf(u1), 8);
    Wait(4);
    EXPECT_TRUE(Modifiers(Owner).empty());
    // Mana is filled up again so that the second cast cannot fail for lack of it.
    SetMana(u1, 10);
    ASSERT_TRUE(Cast("200011", {0, 0, 3}));
    harness->Step(3);
    EXPECT_EQ(Modifiers(Owner), std::vector<std::string>{"300013"});
    EXPECT_EQ(OnServer([&] { return SpellOf(*server, Owner, "200011")->netId(); }), hasteId) << "the same object";
    EXPECT_EQ(SpellIdsOn(*c2).size(), 6U);
}

TEST_F(SpellObjectLifeTest, AChannelHoldsItsCardUntilItsModifierEndsAndTheModifiersEndsReachEveryPeer) {
    // The extra modifier files are added before StartSpells, together with those from the
    // constructor.
    modifierFiles.push_back("300016_HealAbilityAura");
    modifierFiles.push_back("300015_Heal");
    StartSpells({"200017"});
    // A fatal assertion inside a helper only leaves that helper, so the test stops here itself if
    // the start failed.
    ASSERT_FALSE(HasFatalFailure());
    std::vector<std::string> seen;
    for (Peer* peer : {server, c1, c2}) {
        auto* heal = SpellOf<ModifierAbilityModel>(*peer, Owner, "200017");
        // The peer's name is captured by value because the callbacks run long after this loop has
        // moved on to the next peer.
        peer->Run([&, name = peer->Name()] {
            heal->OnStart.Subscribe([&seen, name] { seen.push_back(name + " start"); });
            heal->OnEnd.Subscribe([&seen, name] { seen.push_back(name + " end"); });
        });
    }
    // The end of the cast, as another client hears it.
    int castEnds = 0;
    HandTest::ScriptedHand* seenByEnemy = HandIn(*c2, Owner);
    c2->Run([&] { seenByEnemy->EventOnAbilityCastEnd.Subscribe([&castEnds](std::int32_t) { ++castEnds; }); });
    SetMana(u1, 10);
    ASSERT_TRUE(Cast("200017", {0, 0, 3}));
    // Two waits bracket the end of the channel: after 1 s the card is still held, after 2 s it has
    // been let go, and exactly once.
    Wait(1);
    EXPECT_EQ(castEnds, 0) << "the channel holds the card";
    Wait(1);
    EXPECT_EQ(castEnds, 1);
    // The order in which peers report is not part of the rule, so the entries are sorted.
    // Comparing the whole list still catches a missing or repeated start or end.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen,
              (std::vector<std::string>{"server end", "server start", "u1 end", "u1 start", "u2 end", "u2 start"}));
}

TEST_F(SpellObjectLifeTest, TheSpellObjectsGoWithTheirOwnerOnEveryPeer) {
    StartSpells({"200011", "200051"});
    // The id is taken while the player still exists; it is needed afterwards to look for
    // leftovers.
    const std::uint32_t enemy = IdOf(Enemy);
    OnServer([&] { Engine::Object::Destroy(&PlayerOf(Enemy)->gameObject()); });
    harness->Step(5);
    for (Peer* peer : {server, c1, c3}) {
        // Three players with two cards make 6 objects, and the leaver's 2 are gone. The owner
        // count below shows that the right two went, which the total alone would not.
        EXPECT_EQ(SpellIdsOn(*peer).size(), 4U) << peer->Name();
        EXPECT_EQ(peer->Run([&] {
            int owned = 0;
            for (Ab::AbilityModel* spell : Engine::Object::FindObjectsOfType<Ab::AbilityModel>()) {
                owned += spell->OwnerId.Get() == enemy ? 1 : 0;
            }
            return owned;
        }),
                  0)
            << peer->Name();
    }
}

// The fixture's match as the spell tests rely on it, on a dedicated server and on a host.
TEST_F(SpellObjectLifeTest, TheOwnerAndMateFaceTheEnemyBesideAWallADummyAndALandedAirdrop) {
    // Both kinds of match run through the same checks. On a host the owner's client is the server
    // peer, so the peer loops visit it twice without harm.
    for (bool host : {false, true}) {
        StartSpells({"200011"}, host);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(c1 == server, host);
        OnServer([&] {
            EXPECT_TRUE(Gameplay::Model::DamageAgent::IsFriendly(IdOf(Owner), IdOf(Mate)));
            EXPECT_FALSE(Gameplay::Model::DamageAgent::IsFriendly(IdOf(Owner), IdOf(Enemy)));
            EXPECT_FALSE(Gameplay::Model::DamageAgent::IsFriendly(IdOf(Mate), IdOf(Enemy)));
        });
        for (Peer* peer : {server, c1, c2, c3}) {
            EXPECT_EQ(PositionOn(*peer, IdOf(Mate)), (Vector3{2, 0, 0})) << peer->Name();
            EXPECT_EQ(PositionOn(*peer, dummyId), DummyStart) << peer->Name();
            EXPECT_EQ(PositionOn(*peer, airdropId), AirdropStart) << peer->Name();
        }
        for (std::uint32_t unit : {dummyId, airdropId}) {
            EXPECT_TRUE(AliveOn(*server, unit));
            OnServer([&] {
                Gameplay::Model::DamageAgent::Find(unit)->ReceiveDamage(IdOf(Owner), 10, DamageReason::Weapon, "test",
                                                                        "test", {}, {}, {}, false);
            });
            harness->Step(2);
            // One hit of 10 on a unit with 1000 health, which shows that both units take damage
            // through their agents.
            EXPECT_EQ(HealthOn(*server, unit), 990);
        }
        const bool blocked = OnServer([&] {
            Engine::RaycastHit hit;
            // The mask is one shifted by the layer number, so only the wall layer can stop the
            // ray. Starting at x -7 with length 4, it reaches x -3 and so crosses the wall.
            return Engine::Physics::Raycast({-7, 0.5F, 0}, {1, 0, 0}, hit, 4, 1 << LevelConfigurator::WALL_LAYER);
        });
        EXPECT_TRUE(blocked) << "the wall stands between x -7 and the origin";
        // Ends this match before the next pass starts another with the other kind of server.
        harness.reset();
    }
}

} // namespace
} // namespace VT::SpellMatch
