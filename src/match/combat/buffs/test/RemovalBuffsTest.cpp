/*
 * Checks what ends a modifier before its time (a card use, a spell or melee hit, damage taken, a
 * purge, its own removal buff) and what follows when its time does run out. The fixture adds its
 * records to the shared ones, gives the avatars a hand and drives casts and swings from the owning
 * client, while hits go straight into the server's damage code. Most expectations compare
 * ActiveEverywhere() with On or Off, so a removal has to reach the server and both clients. Times
 * are counted in harness steps of 0.1 s.
 */
#include "BuffMatch.h"

#include "engine/core/GameObject.h"
#include "match/combat/Modifier.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/session/damage/DamageAgent.h"

#include <gtest/gtest.h>

#include <set>

namespace VT::BuffTest {
namespace {

using Gameplay::Model::DamageAgent;
using Gameplay::Model::MeleeBehaviourModel;
using All = std::vector<bool>;

// One flag per peer, so a modifier that ended on some of the peers equals neither On nor Off.
const All On{true, true, true};
const All Off{false, false, false};

// Changes the given record itself and returns the same pointer, which lets the call wrap Record()
// inside the list of records.
std::shared_ptr<DC::ModifierServerData> Marked(std::shared_ptr<DC::ModifierServerData> record, bool positive,
                                               bool purgable) {
    record->IsPositive = positive;
    record->Purgable = purgable;
    return record;
}

std::shared_ptr<DC::PurgeBuffData> Purge(DC::PurgeBuffData::PurgeType type, bool onlyFromEnemies = false,
                                         const std::string& id = {}) {
    auto purge = Buff<DC::PurgeBuffData>();
    purge->Type = type;
    purge->PurgePossitveModsOnlyFromEnemies = onlyFromEnemies;
    purge->Id = id;
    return purge;
}

// The records are built in the constructor and appended to those of the base, so they are complete
// when SetUp() starts the hand.
struct RemovalBuffs : BuffMatch {
    RemovalBuffs() {
        using Type = DC::PurgeBuffData::PurgeType;
        // Reacts to weapon damage only, and not within the first second. The same data object
        // serves both "ondamage" and "stacked".
        auto takeDamage = Buff<DC::RemoveOnTakeDamageBuffData>();
        takeDamage->ActivationDelay = 1;
        takeDamage->DamageReasonMask = DamageReason::Weapon;
        auto onPlayer = Buff<DC::RemoveOnPlayerAttackBuffData>();
        auto onSuccess = Buff<DC::RemoveOnPlayerAttackBuffData>();
        onSuccess->OnSuccessAttack = true;
        auto melee3 = Buff<DC::RemoveOnMeleeAttackBuffData>();
        melee3->Attacks = 3;
        auto followUp = Buff<DC::CallModifierOnFinishBuffData>();
        // The follow-up is held by the buff and also listed among the records below, so "after" is
        // known under its own id as well.
        followUp->Data = Record("after", {CombatTest::Probe("after")});
        const std::vector<std::shared_ptr<DC::ModifierServerData>> own = {
            Record("oncast", {Buff<DC::RemoveOnAbilityCastBuffData>()}),
            Record("onspell", {Buff<DC::RemoveOnAbilityAttackBuffData>()}),
            Record("ondamage", {takeDamage}),
            Record("onplayer", {onPlayer}),
            Record("onsuccess", {onSuccess}),
            Record("onmelee", {melee3}),
            Record("onmelee0", {Buff<DC::RemoveOnMeleeAttackBuffData>()}),
            Record("meleerenew", {Buff<DC::ResetModifierDurationOnMeleeAttackData>()}, 2),
            Record("timed", {followUp}, 3),
            followUp->Data,
            Record("gone", {CombatTest::Probe("first"), Buff<DC::RemoveModifierData>(), CombatTest::Probe("last")}),
            Record("stacked", {Buff<DC::RemoveOnAbilityCastBuffData>(), takeDamage}, 100, DC::StackMode::STACK),
            Marked(Record("harm", {CombatTest::Probe("harm")}), false, true),
            Marked(Record("boon", {CombatTest::Probe("boon")}), true, true),
            Marked(Record("300025", {CombatTest::Probe("stasis")}), false, true),
            Marked(Record("fixed", {CombatTest::Probe("fixed")}), false, false),
            Record("cleanse", {Purge(Type::NEGATIVE)}),
            Record("dispel", {Purge(Type::POSITIVE, true)}),
            Record("dispelany", {Purge(Type::POSITIVE)}),
            Record("wipe", {Purge(Type::ABSOLUTE)}),
            Record("stasiscleanse", {Purge(Type::NEGATIVE, false, "Stasispurge")}),
        };
        records.insert(records.end(), own.begin(), own.end());
    }
    void SetUp() override {
        StartHand();
        harness->Step(12); // the melee's first reload
    }
    DamageAgent* Agent(Peer& peer, Player* player) {
        Player* local = AvatarIn(peer, player->UserId());
        return peer.Run([&] { return static_cast<DamageAgent*>(local->DamageAgent.Get()); });
    }
    // A spell's hit (or a zone's) from the attacker on the target, through the server's damage pipeline.
    void Hit(Player* attacker, Player* target, DamageReason reason = DamageReason::Weapon,
             const std::string& ability = "Fireball", std::int32_t damage = 10) {
        // The id is looked up before the server call, and the attack then names its target by that
        // id. The two steps at the end give the result time to reach the clients.
        const std::uint32_t targetId = NetId(target);
        OnServer([&] {
            AgentOf(attacker)->AttackOther(targetId, damage, "200002", reason, ability, {}, 0, {}, false, false);
        });
        harness->Step(2);
    }
    // u1's melee swing from the owning client, at u2 standing in reach; then the reload.
    void Swing() {
        // A failed assertion in this helper returns from Swing() but not from the test that called
        // it, so a test that relies on the hit checks the health itself. The 12 steps let the
        // melee reload before another swing.
        Place("u2", {1.5F, 0, 0});
        Player* mine = AvatarIn(*c1, "u1");
        ASSERT_TRUE(c1->Run([&] { return mine->GetComponent<MeleeBehaviourModel>()->Attack(); }));
        harness->Step(12);
    }
    // Refills the mana first, so the price of earlier casts cannot refuse this one. The result
    // tells that the owning client started the attempt; whether the server ran the cast shows in
    // the modifiers after the six steps.
    bool Cast(int slot) {
        SetMana(u1, 10);
        HandTest::ScriptedHand* mine = HandIn(*c1, "u1");
        const bool started = c1->Run([&] { return mine->Attack({0, 0, 4}, slot, false); });
        harness->Step(6);
        return started;
    }
    std::int32_t Health(Player* player) {
        return OnServer([&] { return AgentOf(player)->RemainHealth.Get(); });
    }
};

TEST_F(RemovalBuffs, ACardUseEndsTheModifierButTheMeleeCardDoesNot) {
    ApplyFrom(u1, "oncast", u2);
    HandTest::ScriptedHand* hand = HandIn(*server, "u1");
    // Reports a use of the melee card without a swing, so the trigger sees the card's id and
    // nothing else happens that could end the modifier.
    OnServer([&] { hand->InvokeMeleeAttack(); });
    harness->Step(2);
    EXPECT_EQ(ActiveEverywhere(u1, "oncast"), On) << "the melee card \"200045\"";
    ASSERT_TRUE(Cast(0));
    EXPECT_EQ(ActiveEverywhere(u1, "oncast"), Off);
}

TEST_F(RemovalBuffs, ASpellHitEndsTheModifierButMeleeHitsDoNot) {
    ApplyFrom(u1, "onspell", u2);
    // The health is compared because a swing that missed would leave "onspell" active too and
    // prove nothing about melee hits.
    const std::int32_t before = Health(u2);
    Swing();
    ASSERT_LT(Health(u2), before) << "the swing hit";
    EXPECT_EQ(ActiveEverywhere(u1, "onspell"), On);
    Hit(u1, u2);
    EXPECT_EQ(ActiveEverywhere(u1, "onspell"), Off);
}

TEST_F(RemovalBuffs, DamageEndsTheModifierOnlyAfterTheDelayAndOnlyForReasonsInTheMask) {
    ApplyFrom(u1, "ondamage", u2);
    harness->Step(3); // 0.5 s after the activation
    Hit(u2, u1);
    EXPECT_EQ(ActiveEverywhere(u1, "ondamage"), On) << "within the delay";
    // By now about 1.2 s have passed: 0.5 s before the first hit, 0.2 s in Hit() and 0.5 s here.
    // The delay of 1 s is over, so the mask alone keeps the modifier through the zone's damage,
    // and the weapon hit after it ends the modifier.
    harness->Step(5);
    Hit(u2, u1, DamageReason::DamageZone, "Zone");
    EXPECT_EQ(ActiveEverywhere(u1, "ondamage"), On) << "the zone is not in the mask";
    Hit(u2, u1);
    EXPECT_EQ(ActiveEverywhere(u1, "ondamage"), Off);
}

TEST_F(RemovalBuffs, AHitOnAnAvatarEndsTheModifierAndWithOnSuccessAttackOnlyOneItSurvives) {
    ApplyFrom(u1, "onplayer", u2);
    DamageAgent* own = AgentOf(u1);
    // A hit on a unit that is not an avatar (a crystal).
    OnServer([&] { own->OnDamageDealt.Invoke({.TargetId = 99999, .AttackerId = own->AsNetId(), .DamageDealt = 10}); });
    EXPECT_EQ(ActiveEverywhere(u1, "onplayer"), On);
    Hit(u1, u2);
    EXPECT_EQ(ActiveEverywhere(u1, "onplayer"), Off);

    ApplyFrom(u1, "onsuccess", u2);
    // With 5 health left the hit of 50 kills. A trigger without OnSuccessAttack would end here, as
    // "onplayer" did above.
    OnServer([&] { AgentOf(u2)->RemainHealth = 5; });
    Hit(u1, u2, DamageReason::Weapon, "Fireball", 50);
    ASSERT_FALSE(OnServer([&] { return AgentOf(u2)->IsAlive(); }));
    EXPECT_EQ(ActiveEverywhere(u1, "onsuccess"), On) << "a killing blow does not count";
}

TEST_F(RemovalBuffs, WithOnSuccessAttackAHitThatLeavesTheAvatarAliveEndsTheModifier) {
    ApplyFrom(u1, "onsuccess", u2);
    // The hit goes the other way first: damage that u1 receives must not count as damage that u1
    // deals.
    Hit(u2, u1);
    EXPECT_EQ(ActiveEverywhere(u1, "onsuccess"), On) << "u1 being hit is not u1 hitting";
    Hit(u1, u2);
    EXPECT_EQ(ActiveEverywhere(u1, "onsuccess"), Off);
}

TEST_F(RemovalBuffs, MeleeHitsEndTheModifierAfterTheirCountAndRenewTheTimer) {
    // Both counters run side by side: the first swing ends "onmelee0", and "onmelee" with Attacks
    // = 3 lives through the second and ends with the third.
    ApplyFrom(u1, "onmelee", u2);
    ApplyFrom(u1, "onmelee0", u2);
    Swing();
    EXPECT_EQ(ActiveEverywhere(u1, "onmelee0"), Off) << "Attacks 0 ends on the first";
    Swing();
    EXPECT_EQ(ActiveEverywhere(u1, "onmelee"), On);
    Swing();
    EXPECT_EQ(ActiveEverywhere(u1, "onmelee"), Off) << "the third";

    ApplyFrom(u1, "meleerenew", u2);
    harness->Step(8);
    Swing(); // 1 s of its 2 s
    // Counted from the application, the 2 s ran out during the swing's own 12 steps, so a modifier
    // that is still active here lives on the renewed timer.
    harness->Step(8);
    EXPECT_EQ(ActiveEverywhere(u1, "meleerenew"), On) << "2.2 s after the application, 1 s after the hit";
    harness->Step(12);
    EXPECT_EQ(ActiveEverywhere(u1, "meleerenew"), Off);
}

TEST_F(RemovalBuffs, AFollowUpComesWhenTheTimeRunsOutAndNotWhenTheModifierEndsEarlier) {
    // Applied at level 1, so that the check below can tell a level handed on to the follow-up from
    // a default of 0.
    ApplyFrom(u1, "timed", u2, 1);
    harness->Step(31);
    EXPECT_EQ(ActiveEverywhere(u1, "timed"), Off);
    EXPECT_EQ(ActiveEverywhere(u1, "after"), On);
    const Exp::ModifierMessage given = server->Run([] { return CombatTest::LastMessage()["after"]; });
    EXPECT_EQ(given.SenderId, NetId(u2)) << "from the sender";
    EXPECT_EQ(given.Level, 1);
    // Removed before the second half, which expects "after" to be absent and would otherwise see
    // this one.
    Remove(u1, "after");

    ApplyFrom(u1, "timed", u2);
    harness->Step(18);
    Remove(u1, "timed"); // purged at 2 s
    // Goes on past the 3 s at which the time would have run out, so a follow-up that was merely
    // late would show.
    harness->Step(15);
    EXPECT_EQ(ActiveEverywhere(u1, "after"), Off);
}

TEST_F(RemovalBuffs, RemoveModifierEndsItsModifierAtItsFirstUpdateAfterEveryBuffOfTheActivationRan) {
    std::vector<std::string> endedOnC1;
    ModifiersBehaviour* seen = Modifiers(*c1, u1);
    c1->Run([&] { seen->OnRemovingModifier.Subscribe([&](std::string id) { endedOnC1.push_back(id); }); });
    for (int application = 0; application < 2; ++application) {
        // Added directly and without a step, so the next check sees the modifier before its first
        // update.
        OnServer([&] { Modifiers(*server, u1)->AddModifierOnServer("gone", 0, NetId(u2), "gone"); });
        EXPECT_TRUE(Active(*server, u1, "gone")) << "until its first update";
        harness->Step(3);
        EXPECT_EQ(ActiveEverywhere(u1, "gone"), Off) << application;
        for (Peer* peer : Everyone()) {
            // The modifier has two probes, one on either side of the removal buff, and each logs
            // its activation and its deactivation: 2 * 2 = 4 entries per application, 4 after the
            // first and 8 after the second. The log is not cleared in between.
            EXPECT_EQ(CombatFixture::LogOn(*peer).size(), 4U * (application + 1))
                << "every buff activated and deactivated once, on " << peer->Name();
            ModifiersBehaviour* modifiers = Modifiers(*peer, u1);
            EXPECT_FALSE(peer->Run([&] { return modifiers->Status.Check<Exp::IAstral>(); })) << peer->Name();
        }
    }
    EXPECT_EQ(endedOnC1, (std::vector<std::string>{"gone", "gone"})) << "each removal after its addition";
}

TEST_F(RemovalBuffs, AStackedModifierReleasesEveryBindingOfItsTriggersAtItsEnd) {
    HandTest::ScriptedHand* hand = HandIn(*server, "u1");
    DamageAgent* agent = AgentOf(u1);
    auto bindings = [&] {
        return OnServer([&] { return std::pair{hand->OnAbilityUse.Count(), agent->OnDamageReceived.Count()}; });
    };
    // Other code may listen to the same two events, so the counts are compared with those from
    // before the first application and not with zero.
    const auto before = bindings();
    for (int i = 0; i < 3; ++i) {
        ApplyFrom(u1, "stacked", u2);
    }
    // The record holds one cast trigger and one damage trigger, so three applications add three
    // bindings to either event. A single cast then has to end the whole stack and take back all
    // six.
    EXPECT_EQ(bindings(), std::pair(before.first + 3, before.second + 3)) << "one per application";
    ASSERT_TRUE(Cast(0));
    EXPECT_EQ(ActiveEverywhere(u1, "stacked"), Off);
    EXPECT_EQ(bindings(), before) << "all released at its end";
}

TEST_F(RemovalBuffs, PurgesEndThePurgableModifiersOfTheirNatureAndAnnounceIt) {
    const std::vector<std::string> targets = {"harm", "boon", "300025", "fixed"};
    // One row per purge: who casts it, which of the four modifiers stay and what is announced.
    // "fixed" stays in every row because it is not purgable. "300025" is negative like "harm", but
    // a plain NEGATIVE purge leaves it; it goes with the id "Stasispurge" or with ABSOLUTE.
    // "dispel" differs from "dispelany" in its sender rule: cast by u1 on itself it removes
    // nothing.
    const struct {
        const char* Purge;
        bool FromAlly;
        std::set<std::string> Left;
        std::string Event;
    } cases[] = {
        {"cleanse", false, {"harm", "boon", "300025", "fixed"}, ""},
        {"cleanse", true, {"boon", "300025", "fixed"}, "PurgeEnemy"},
        {"stasiscleanse", true, {"boon", "fixed"}, ""},
        {"dispel", true, {"harm", "boon", "300025", "fixed"}, ""},
        {"dispel", false, {"harm", "300025", "fixed"}, "PurgeAlly"},
        {"dispelany", true, {"harm", "300025", "fixed"}, "PurgeAlly"},
        {"wipe", false, {"fixed"}, "PurgeAlly"},
    };
    std::vector<std::string> events;
    ModifiersBehaviour* seen = Modifiers(*c2, u1);
    c2->Run([&] {
        seen->OnModifierSpecialEvent.Subscribe([&](std::uint32_t, std::uint32_t, std::string id, std::string event) {
            // Special events of other kinds are left out by their prefix, so the comparison sees
            // the purges alone.
            if (event.rfind("Purge", 0) == 0) {
                events.push_back(id + ":" + event);
            }
        });
    });
    for (const auto& row : cases) {
        for (const std::string& target : targets) {
            ApplyFrom(u1, target, u2);
        }
        // Cleared after the four targets went on, so the list holds what the purge itself caused.
        events.clear();
        ApplyFrom(u1, row.Purge, row.FromAlly ? u1 : u2);
        for (const std::string& target : targets) {
            const bool left = row.Left.contains(target);
            EXPECT_EQ(ActiveEverywhere(u1, target), left ? On : Off)
                << row.Purge << " " << row.FromAlly << " " << target;
        }
        EXPECT_EQ(events, row.Event.empty() ? std::vector<std::string>{}
                                            : std::vector<std::string>{std::string(row.Purge) + ":" + row.Event})
            << row.Purge << " " << row.FromAlly;
        // Each row starts without modifiers: the survivors and the purge itself go before the next
        // row applies its own.
        for (const std::string& target : targets) {
            Remove(u1, target);
        }
        Remove(u1, row.Purge);
    }
}

} // namespace
} // namespace VT::BuffTest
