/*
 * Casts cards that work through modifiers in a simulated match and checks the resulting health,
 * modifier ids and effects on the server and the clients. A test calls Begin with a deck, casts
 * with CastNow, moves avatars into or out of contact and compares values after a simulated wait.
 * Record lists, templates and mode settings have to be changed before Begin, which starts the
 * match. Expected healths are mostly absolute and build on earlier steps of the same test, so an
 * added attack or a changed wait shifts the numbers that follow.
 */
#include "testing/match/SpellFixture.h"

#include "data/records/ModifierServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/area/HealAbilityView.h"
#include "match/spells/area/LifeDrainInterrupts.h"
#include "match/spells/area/ModifierSpells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::SpellMatch {
namespace {

using Gameplay::Model::DamageAgent;
using Gameplay::Model::ModifiersBehaviour;
using Strings = std::vector<std::string>;
namespace Exp = Gameplay::Model::Modifiers::Experimental;

struct ModifierSpellsTest : SpellFixture {
    ModifierSpellsTest() {
        cardFiles = {"200051_IcePrison", "200067_MovementTaunt", "200028_Invisibility", "200054_Surge"};
        modifierFiles = {"300013_Haste",        "300015_Heal",          "300016_HealAbilityAura",
                         "300057_Stasis",       "300081_MovementTaunt", "300082_MovementTauntHaste",
                         "300019_Invisibility", "300080_Overload"};
        // Two heal multipliers that differ only in id and factor, for the test of which one wins
        // when both are on.
        for (auto [id, factor] : {std::pair{"half", 0.5F}, std::pair{"double", 2.0F}}) {
            auto buff = std::make_shared<DataContainers::HealMultiplierBuffData>();
            buff->Multiplier = factor;
            records.push_back(CombatTest::ModifierRecord(id, DataContainers::StackMode::RESTART, {100}, {buff}));
        }
    }
    void Begin(const std::vector<std::string>& deck) {
        StartSpells(deck);
        // A fatal failure inside StartSpells returns from StartSpells alone, so it is checked here
        // before the match is used. This ASSERT in turn leaves only Begin, not the test that
        // called it.
        ASSERT_FALSE(HasFatalFailure());
        SetMana(u1, 10);
    }
    // Casts the card and steps until its modifier is on (a few frames).
    void CastNow(const std::string& cardId) {
        // Refilled before each cast, so a test can cast several cards in a row without running out
        // of mana.
        SetMana(u1, 10);
        ASSERT_TRUE(Cast(cardId, {0, 0, 3}));
        harness->Step(3);
    }
    ModifiersBehaviour* ServerModifiers(const std::string& userId) { return ModifiersOn(*server, IdOf(userId)); }
    // A contact spell's armed time runs out without another hit; a new cast, its owner back in reach at `reach`,
    // hits the enemy again, down to `health`.
    void ExpectANewCastHitsAgainPastTheArmedTime(const std::string& cardId, Vector3 reach, std::int32_t health) {
        // Expects the owner still in reach of the enemy from the first cast, so an unchanged
        // health means the contact has ended and not that the two are apart. The owner then goes
        // back to the origin, casts there and only afterwards moves to the enemy, as in the first
        // round.
        const std::int32_t before = Health(Enemy);
        Wait(3);
        EXPECT_TRUE(Modifiers(Owner).empty());
        EXPECT_EQ(Health(Enemy), before) << "nothing after the armed time";
        PlaceUser(Owner, {0, 0, 0});
        CastNow(cardId);
        PlaceUser(Owner, reach);
        Wait(0.5F);
        EXPECT_EQ(Health(Enemy), health) << "a new cast after the armed time hits again";
    }
    // Deals plain weapon damage through the attacker's agent on the server, without a card, so
    // bonuses from modifiers show up as a difference from the given amount.
    void Attack(const std::string& attacker, std::uint32_t target, std::int32_t damage) {
        OnServer([&] {
            AgentOf(PlayerOf(attacker))
                ->AttackOther(target, damage, "test", DamageReason::Weapon, "test", {}, 0, {}, false, false);
        });
        harness->Step(1);
    }
};

TEST_F(ModifierSpellsTest, HasteDamagesEachEnemyItTouchesOncePerCastAndNeverTheCasterOrItsFriends) {
    Begin({"200011"});
    // Mate, dummy and airdrop each end up 0.6 m from the spot the owner moves to. The mate is
    // therefore as close as the dummy that is hit, and its full health comes from being a friend,
    // not from distance.
    PlaceUser(Mate, {0.6F, 0, 4.2F});
    PlaceUnit(dummyId, {-0.6F, 0, 4.2F});
    PlaceUnit(airdropId, {0, 0, 3.6F});
    CastNow("200011");
    EXPECT_EQ(Modifiers(Owner), Strings{"300013"});
    PlaceUser(Owner, {0, 0, 4.2F});
    Wait(1);
    EXPECT_EQ(Health(Enemy), 930) << "70 at level 0, once however long the contact lasts";
    EXPECT_EQ(HealthOn(*c2, IdOf(Enemy)), 930) << "as the enemy's client sees it";
    EXPECT_EQ(Health(Mate), 1000);
    EXPECT_EQ(Health(Owner), 1000);
    // Units without a player share the owner id 0: the first of them in the list is the only one handled.
    EXPECT_EQ(HealthOn(*server, dummyId), 930);
    EXPECT_EQ(HealthOn(*server, airdropId), 1000);
    // A second hit of 70 takes the enemy from 930 to 860.
    ExpectANewCastHitsAgainPastTheArmedTime("200011", {0, 0, 4.2F}, 860);
}

TEST_F(ModifierSpellsTest, ContactSpellsPastTheirListsUseTheLastEntries) {
    Begin({"200011", "200067"});
    for (const char* card : {"200011", "200067"}) {
        auto* spell = SpellOf(*server, Owner, card);
        // Set on the server's spells after the match has started. Level 40 lies beyond the cards'
        // lists, so the lookup has to stop at the last entry instead of reading past it.
        OnServer([&] { spell->OverrideCardLevel = 40; });
    }
    CastNow("200011");
    PlaceUser(Owner, {0, 0, 4.2F});
    Wait(0.5F);
    // 1000 - 129 = 871.
    EXPECT_EQ(Health(Enemy), 871) << "129, the last damage entry";
    auto* haste = SpellOf<Gameplay::Abilities::HasteAbility>(*server, Owner, "200011");
    // Timer() counts down, so about 3.45 - 1.1 = 2.35 s should be left. The tolerance of 0.05 s
    // allows for rounding in the steps.
    EXPECT_NEAR(OnServer([&] { return haste->Contact().Timer(); }), 3.45F - 1.1F, 0.05F)
        << "the last duration, 1.1 s on";
}

TEST_F(ModifierSpellsTest, HasteOnASelectedMateMakesTheMateDealTheContactDamage) {
    Begin({"200011"});
    // A self card reaches an ally within the hand's margin.
    PlaceUser(Mate, {1, 0, 0});
    // Selected before the cast, so the self card goes to the mate instead of the caster.
    Select(IdOf(Mate));
    CastNow("200011");
    EXPECT_EQ(Modifiers(Mate), Strings{"300013"});
    EXPECT_TRUE(Modifiers(Owner).empty());
    // The mate goes to the enemy while the owner stays behind, so the 70 damage can only come from
    // the mate's contact.
    PlaceUser(Mate, {0, 0, 4.2F});
    Wait(0.5F);
    EXPECT_EQ(Health(Enemy), 930);
}

TEST_F(ModifierSpellsTest, MovementTauntDamagesAndTauntsEachEnemyOnceInItsRadius) {
    Begin({"200067"});
    CastNow("200067");
    EXPECT_EQ(Modifiers(Owner), Strings{"300082"});
    // The mate stands 1 m from where the owner arrives, so its full health shows that friends are
    // spared.
    PlaceUser(Mate, {1, 0, 3.5F});
    PlaceUser(Owner, {0, 0, 3.5F});
    Wait(0.5F);
    EXPECT_EQ(Health(Enemy), 910) << "90 at level 0";
    // The enemy gets the taunt 300081, while the caster carries a different modifier, 300082, from
    // the same cast.
    EXPECT_EQ(Modifiers(Enemy), Strings{"300081"});
    EXPECT_EQ(ModifiersOf(*c2, IdOf(Enemy)), Strings{"300081"});
    EXPECT_EQ(Health(Mate), 1000);
    EXPECT_TRUE(Modifiers(Mate).empty() || Modifiers(Mate) == Strings{});
    Wait(1);
    EXPECT_EQ(Health(Enemy), 910);
    // Another 90 takes the enemy from 910 to 820.
    ExpectANewCastHitsAgainPastTheArmedTime("200067", {0, 0, 3.5F}, 820);
}

TEST_F(ModifierSpellsTest, HealGivesItsModifierToNearbyLivingFriendsOnlyWhenTheChannelRanItsWholeCourse) {
    Begin({"200017"});
    // The enemy is nearer to the caster than the mate, 2 m against 2.5 m, so its missing heal is a
    // matter of side and not of reach.
    PlaceUser(Enemy, {0, 0, 2});
    PlaceUser(Mate, {2.5F, 0, 0});
    CastNow("200017");
    EXPECT_EQ(Modifiers(Owner), Strings{"300016"});
    Wait(0.5F);
    // Halfway through the channel the caster must not hold the heal modifier beside the aura
    // 300016. It arrives at the end, when 300015 has replaced the aura.
    EXPECT_FALSE(Modifiers(Owner).size() > 1);
    Wait(1.5F);
    EXPECT_EQ(Modifiers(Owner), Strings{"300015"}) << "the caster is its own friend";
    EXPECT_EQ(Modifiers(Mate), Strings{"300015"});
    EXPECT_EQ(ModifiersOf(*c3, IdOf(Mate)), Strings{"300015"});
    EXPECT_TRUE(Modifiers(Enemy).empty());

    // A channel cut short by a stun heals nobody; the mate is out of reach anyway.
    Wait(3.5F);
    PlaceUser(Mate, {3.5F, 0, 0});
    CastNow("200017");
    Wait(0.5F);
    Apply(u1, "stun");
    Wait(2);
    // Exactly the stun is left: the aura is gone with the broken channel and 300015 was never
    // given.
    EXPECT_EQ(Modifiers(Owner), Strings{"stun"});
    EXPECT_TRUE(Modifiers(Mate).empty());
}

TEST_F(ModifierSpellsTest, TheHealViewShowsItsRadiusInTheCastersTeamColourOrTheEnemysInTeamMatchesOnly) {
    for (bool team : {true, false}) {
        // These settings are read when the match starts, so they are set before Begin. The
        // harness.reset() at the end of the loop drops the first match before the second one is
        // built.
        teamBattle = team;
        modeType = team ? 1 : 0;
        modes.TwoTeams = team;
        Begin({"200017"});
        // Repeats the check made in Begin, because a failure there returns from Begin but not from
        // this test.
        ASSERT_FALSE(HasFatalFailure());
        // Packs visibility, colour and scale into one string such as "shown team 6", so one
        // comparison covers all three. The scale is cut to a whole number, so 5.9 would read as 5.
        auto radius = [&](Peer& peer) {
            auto* view = SpellOf(peer, Owner, "200017")->GetComponent<Gameplay::Abilities::HealAbilityView>();
            return peer.Run([&] {
                Engine::GameObject* shown = view->_radiusObject.Get();
                const bool active = shown->activeSelf();
                const bool teamColour = view->_radiusSprite->color() == view->radiusColorTeam;
                return std::string(active ? "shown " : "hidden ") + (teamColour ? "team" : "enemy") + " " +
                       std::to_string(static_cast<int>(shown->transform().localScale().x));
            });
        };
        CastNow("200017");
        // Without teams the expected text is the same on all three clients: the circle stays
        // hidden, keeps scale 1 and does not have the team colour.
        EXPECT_EQ(radius(*c1), team ? "shown team 6" : "hidden enemy 1");
        EXPECT_EQ(radius(*c3), team ? "shown team 6" : "hidden enemy 1");
        EXPECT_EQ(radius(*c2), team ? "shown enemy 6" : "hidden enemy 1");
        Wait(2);
        // Only the visibility is compared here, since colour and scale may keep their values from
        // the cast.
        EXPECT_EQ(radius(*c1).substr(0, 6), "hidden");
        harness.reset();
    }
}

TEST_F(ModifierSpellsTest, IcePrisonBlocksInvisibilityWhileItLastsAndHealsAtEveryEnd) {
    Begin({"200051"});
    auto blockers = [&](Peer& peer) {
        ModifiersBehaviour* modifiers = ModifiersOn(peer, IdOf(Owner));
        return peer.Run([&] { return modifiers->BuffContainer.Count<Exp::IBlockInvisibility>(); });
    };
    for (bool early : {false, true}) {
        // Starting at 500 makes the heal visible: 500 + 160 = 660, below full health. Resetting it
        // in each round keeps the two ways of ending independent.
        SetHealth(IdOf(Owner), 500);
        CastNow("200051");
        EXPECT_EQ(Modifiers(Owner), Strings{"300057"}) << early;
        for (Peer* peer : {server, c1, c2}) {
            // Exactly one blocker on the server and on both clients, so a client that added it a
            // second time would fail here.
            EXPECT_EQ(blockers(*peer), 1) << peer->Name();
        }
        if (early) {
            Remove(u1, "300057");
        } else {
            Wait(3);
        }
        EXPECT_TRUE(Modifiers(Owner).empty());
        EXPECT_EQ(Health(Owner), 660) << (early ? "removed early" : "ran out") << ": 160 at level 0";
        EXPECT_EQ(blockers(*server), 0);
        EXPECT_EQ(blockers(*c2), 0);
        Wait(1);
    }
}

TEST_F(ModifierSpellsTest, InvisibilityAsksTheServersLifeDrainsToLetTheCasterGo) {
    Begin({"200028"});
    // One list per peer, in the order of peers. Each peer subscribes inside its own Run, because
    // the event is separate in each world. The index is captured by value, as the loop variable is
    // gone when the event fires.
    std::vector<std::vector<std::uint32_t>> asked(3);
    Peer* peers[] = {server, c1, c2};
    for (std::size_t index = 0; index < 3; ++index) {
        peers[index]->Run([&, index] {
            Gameplay::Abilities::LifeDrainInterrupts::OnInterruptAllFor().Subscribe(
                [&asked, index](Player* target) { asked[index].push_back(target->AsNetId()); });
        });
    }
    // The capture has to exist before the cast, or the warning checked at the end would be missed.
    Engine::LogCapture capture;
    CastNow("200028");
    EXPECT_EQ(Modifiers(Owner), Strings{"300019"});
    EXPECT_EQ(asked[0], std::vector<std::uint32_t>{IdOf(Owner)});
    EXPECT_TRUE(asked[1].empty());
    EXPECT_TRUE(asked[2].empty());
    // The warning is part of the expected result: the call is marked for the server, and the
    // clients' lists above stay empty.
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Warning, "[Server] function 'System.Void "
                                                            "VT.Gameplay.Abilities.LifeDrainAbility::InterruptAllFor"));
}

TEST_F(ModifierSpellsTest, ManaTotemAddsThirtyCriticalDamageOnceAfterTheNextCard) {
    // The overload modifier that the surge card's data holds, switched on for a totem card of its own.
    AddCardVariant("200054_Surge",
                   R"({"Id": "900106", "AbilityBehaviourPrefabPath": "Test/Spells/ManaTotem", "_optionalModules": 4})");
    // The key has to equal the AbilityBehaviourPrefabPath in the card variant above, and the
    // template must be registered before Begin.
    spellTemplates["Test/Spells/ManaTotem"] = [](Engine::GameObject& root) {
        root.AddComponent<Gameplay::Abilities::ManaTotemAbilityModel>();
    };
    Begin({"900106", "200011"});
    CastNow("900106");
    EXPECT_EQ(Modifiers(Owner), Strings{"300080"});
    Attack(Owner, IdOf(Enemy), 10);
    EXPECT_EQ(Health(Enemy), 990) << "no card used yet";
    Wait(1);
    CastNow("200011");
    // The haste modifier alone is left, so the overload 300080 went when the next card was used.
    EXPECT_EQ(Modifiers(Owner), Strings{"300013"}) << "the use consumed the totem's modifier";
    Attack(Owner, IdOf(Enemy), 10);
    // 990 - (10 + 30) = 950. The owner has not moved to the enemy, so the haste card adds no
    // contact damage to this sum.
    EXPECT_EQ(Health(Enemy), 950);
    Attack(Owner, IdOf(Enemy), 10);
    EXPECT_EQ(Health(Enemy), 940) << "once per empowerment";

    // A totem that runs out before any card is used deals nothing extra.
    Wait(4);
    CastNow("900106");
    // Long enough for the totem's modifier to run out unused. The haste card that follows then
    // empowers nothing, and the attack takes a plain 10, from 940 to 930.
    Wait(7);
    EXPECT_TRUE(Modifiers(Owner).empty());
    CastNow("200011");
    Attack(Owner, IdOf(Enemy), 10);
    EXPECT_EQ(Health(Enemy), 930);
}

TEST_F(ModifierSpellsTest, TheHealMultiplierRegisteredLastScalesEveryHeal) {
    Begin({"200011"});
    // Returns the health actually gained from a fixed start of 500, so each call can be read on
    // its own.
    auto heal = [&](std::int32_t amount) {
        SetHealth(IdOf(Owner), 500);
        OnServer([&] {
            AgentOf(u1)->Heal(IdOf(Mate), amount, Gameplay::Model::HealSource::AbilityModifier, "test", false);
        });
        harness->Step(1);
        return Health(Owner) - 500;
    };
    Apply(u1, "half");
    Apply(u1, "double");
    // The factors do not combine: 0.5 * 2 would give 100, but the later "double" alone gives 200.
    // With it removed, "half" applies again and gives 50.
    EXPECT_EQ(heal(100), 200);
    Remove(u1, "double");
    EXPECT_EQ(heal(100), 50);
    Apply(u1, "double");
    // Doubled, 400 would be 800, but only 500 health is missing.
    EXPECT_EQ(heal(400), 500) << "never more than the missing health";
}

// The purify card's effect follows the caster on the clients that heard the cast; a dedicated server never
// sets it.
TEST_F(ModifierSpellsTest, PurifysEffectFollowsTheCasterOnTheClientsUntilItsModifierEnds) {
    // Replaces the lists filled by the constructor, which has to happen before Begin loads from
    // them.
    cardFiles = {"200018_Purify"};
    modifierFiles = {"300024_Putify", "300025_PurifyAbility"};
    Begin({"200018"});
    CastNow("200018");
    ASSERT_EQ(Modifiers(Owner), Strings{"300025"});
    auto effect = [&](Peer& peer) {
        auto* spell = SpellOf<Gameplay::Abilities::PurifyAbility>(peer, Owner, "200018");
        return peer.Run([&] { return spell->IsActiveEffect(); });
    };
    EXPECT_FALSE(effect(*server));
    EXPECT_TRUE(effect(*c1));
    EXPECT_TRUE(effect(*c2));
    // Longer than the purify modifier lasts, so the effect must have ended with it.
    Wait(8);
    EXPECT_TRUE(Modifiers(Owner).empty());
    EXPECT_FALSE(effect(*c2));
}

// No client strips a modifier that is not its own running channel's, whatever it sends.
TEST_F(ModifierSpellsTest, AClientMayEndOnlyItsOwnRunningChannelsModifier) {
    Begin({"200017", "200051"});
    Apply(u2, "stun");
    ModifiersBehaviour* enemyOnC2 = ModifiersOn(*c2, IdOf(Enemy));
    // The enemy's client asks about its own player, so the refusal does not depend on whose avatar
    // it is: a stun belongs to no channel.
    c2->Run([&] { enemyOnC2->AskRemoveModifier("stun"); });
    harness->Step(3);
    EXPECT_EQ(Modifiers(Enemy), Strings{"stun"});

    CastNow("200051");
    ModifiersBehaviour* ownerOnC1 = ModifiersOn(*c1, IdOf(Owner));
    c1->Run([&] { ownerOnC1->AskRemoveModifier("300057"); });
    harness->Step(3);
    EXPECT_EQ(Modifiers(Owner), Strings{"300057"}) << "a normal card has no channel";
    // Lets the ice prison run out first. Its modifier would otherwise still be on the owner and
    // spoil the final check for an empty list.
    Wait(3);
    CastNow("200017");
    c1->Run([&] { ownerOnC1->AskRemoveModifier("300016"); });
    harness->Step(3);
    // An empty list shows two things: the aura 300016 was removed at the client's request, and the
    // channel cut short did not give the heal 300015.
    EXPECT_TRUE(Modifiers(Owner).empty()) << "the heal's own channel";
}

} // namespace
} // namespace VT::SpellMatch
