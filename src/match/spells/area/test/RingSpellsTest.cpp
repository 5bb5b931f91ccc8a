/*
 * Casts ring-shaped and team-wide area cards in a match of one server and several clients, and
 * checks whom they reach, how often they hit and which modifiers they leave or strip. The
 * fixture's constructor lists cards, modifiers and templates, Begin starts the match from them,
 * and CastCard refills mana, casts and lets game time pass. Settings therefore have to change
 * before Begin, and a test that needs a second match drops the harness first.
 */
#include "testing/match/SpellFixture.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/area/RingSpells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace VT::SpellMatch {
namespace {

using Strings = std::vector<std::string>;

struct RingSpellsTest : SpellFixture {
    RingSpellsTest() {
        cardFiles = {"200048_GlobalBarrier"};
        modifierFiles = {"300033_Silence", "300054_GlobalBarrier"};
        // The purifying wave on a plain card: 100 damage, rings of 4.5 m growing at 12 m/s.
        AddCardVariant("200018_Purify", R"({"Id": "900114", "AbilityBehaviourPrefabPath": "Test/Spells/Wave",
                                           "TheButtonBehaviour": 0})");
        spellTemplates["Test/Spells/Wave"] = [](Engine::GameObject& root) {
            root.AddComponent<Engine::Rigidbody>()->setIsKinematic(true);
            auto* trigger = root.AddComponent<Engine::SphereCollider>();
            trigger->setIsTrigger(true);
            root.AddComponent<Gameplay::Abilities::PurifyAbilityModel>();
        };
        // Three modifiers tell the two conditions of stripping apart: only "buff" is both positive
        // and purgable, "keep" lacks the second and "curse" lacks the first.
        for (auto [id, positive, purgable] :
             {std::tuple{"buff", true, true}, std::tuple{"keep", true, false}, std::tuple{"curse", false, true}}) {
            auto record =
                CombatTest::ModifierRecord(id, DataContainers::StackMode::RESTART, {100}, {CombatTest::Probe(id)});
            record->IsPositive = positive;
            record->Purgable = purgable;
            records.push_back(record);
        }
    }
    void Begin(const std::vector<std::string>& deck, bool host = false) {
        StartSpells(deck, host);
        // A fatal assertion leaves only the function it stands in, so the failure flag is checked
        // after the nested call. A caller of Begin that must stop as well has to check it again.
        ASSERT_FALSE(HasFatalFailure());
    }
    void CastCard(const std::string& card, float seconds) {
        SetMana(u1, 10);
        ASSERT_TRUE(Cast(card, {0, 0, 3}));
        Wait(seconds);
    }
    bool Has(const std::string& userId, const std::string& modifier) {
        const auto active = Modifiers(userId);
        return std::find(active.begin(), active.end(), modifier) != active.end();
    }
};

// Walls do not stop the ring, on a dedicated server and on a host alike.
TEST_F(RingSpellsTest, SilenceAttacksEachEnemyPlayerItReachesOnceThroughWalls) {
    for (bool host : {false, true}) {
        Begin({"200008"}, host);
        ASSERT_FALSE(HasFatalFailure());
        // The arena's wall near x = -5 lies between the owner at x = -2 and this enemy, so a ring
        // that walls could block would leave the health at 1000.
        PlaceUser(Enemy, {-5.6F, 0, 0});
        PlaceUser(Owner, {-2, 0, 0});
        PlaceUser(Mate, {-1, 0, 0});
        PlaceUnit(dummyId, {-2, 0, 2});
        CastCard("200008", 1.5F);
        EXPECT_EQ(Health(Enemy), 920) << "80 at level 0, behind the wall; host " << host;
        EXPECT_TRUE(Has(Enemy, "300033"));
        EXPECT_EQ(ModifiersOf(*c2, IdOf(Enemy)), Strings{"300033"});
        EXPECT_EQ(Health(Mate), 1000);
        EXPECT_EQ(Health(Owner), 1000);
        EXPECT_EQ(HealthOn(*server, dummyId), 1000) << "players only";
        Wait(1);
        EXPECT_EQ(Health(Enemy), 920) << "once per cast";
        harness.reset();
    }
}

TEST_F(RingSpellsTest, ThePurifyingWaveHitsOncePerCastStripsPurgeableBuffsAndItsLaterRingsReachLatecomers) {
    Begin({"900114"});
    for (const char* modifier : {"buff", "keep", "curse"}) {
        Apply(u2, modifier);
    }
    PlaceUser(Enemy, {0, 0, 3});
    CastCard("900114", 3);
    // Three hits of 100 would leave 700; 900 means the later rings skipped a unit this cast had
    // already hit.
    EXPECT_EQ(Health(Enemy), 900) << "three rings, one hit";
    EXPECT_FALSE(Has(Enemy, "buff"));
    EXPECT_TRUE(Has(Enemy, "keep"));
    EXPECT_TRUE(Has(Enemy, "curse"));
    EXPECT_EQ(Health(Mate), 1000);

    // Out of reach for the first ring, in reach when the second starts.
    PlaceUser(Enemy, {0, 0, 8});
    // A ring needs 4.5 / 12 = 0.375 s to reach its full size, so after 0.7 s the first one is
    // over.
    CastCard("900114", 0.7F);
    EXPECT_EQ(Health(Enemy), 900);
    PlaceUser(Enemy, {0, 0, 3});
    Wait(2.5F);
    // The limit of one hit belongs to the cast: the first cast's hit does not spare this enemy the
    // second's 100.
    EXPECT_EQ(Health(Enemy), 800);
}

TEST_F(RingSpellsTest, TheGlobalBarrierReachesTheLivingTeamInATeamBattleOnly) {
    Begin({"200048"});
    CastCard("200048", 0.5F);
    EXPECT_TRUE(Has(Owner, "300054"));
    EXPECT_TRUE(Has(Mate, "300054"));
    EXPECT_FALSE(Has(Enemy, "300054"));
    harness.reset();

    // The three mode settings change together and before Begin. Without teams even the caster gets
    // no barrier.
    teamBattle = false;
    modeType = 0;
    modes.TwoTeams = false;
    Begin({"200048"});
    CastCard("200048", 0.5F);
    EXPECT_FALSE(Has(Owner, "300054"));
}

} // namespace
} // namespace VT::SpellMatch
