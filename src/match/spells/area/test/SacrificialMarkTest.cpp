/*
 * Checks a mark that heals whoever hits the marked unit by a share of the damage, along with its
 * modifiers, its limits and its effects on the clients. Begin starts the match and logs the mark's
 * events on a client that is not the caster's, Mark selects a unit and casts, and HealFromHit
 * deals one hit on the server and returns the health the attacker gained. Rules are thus read on
 * the server and their announcement from the log, which needs a few steps to catch up. The view
 * tests follow the effects from a shared pool to the units and back.
 */
#include "testing/match/SpellFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/area/SacrificialMarkAbility.h"
#include "match/spells/area/SacrificialMarkView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::SpellMatch {
namespace {

using Gameplay::Abilities::SacrificialMarkAbility;
using Gameplay::Model::DamageAgent;
using Strings = std::vector<std::string>;

// The built-in mark (4 s, a third of the damage) and a variant healing half of it up to a limit of 100.
struct SacrificialMarkTest : SpellFixture {
    SacrificialMarkTest() {
        cardFiles = {"200055_SacrificialMark"};
        modifierFiles = {"300067_PreyAttacker", "300068_PreyReceiver"};
        AddCardVariant("200055_SacrificialMark", R"({"Id": "900116", "_sacrificialMarkModule": {"_duration": 4.0,
                                                   "_healPercentage": 0.5, "_maxHealLimitList": [100]}})");
    }
    // The other client's events in order of arrival, as "mark", "unmark" and "hit ... by ...". It
    // is never cleared, so later checks see the earlier entries too.
    std::vector<std::string> seen;
    void Begin(const std::string& card) {
        StartSpells({card});
        ASSERT_FALSE(HasFatalFailure());
        auto* onC2 = SpellOf<SacrificialMarkAbility>(*c2, Owner, card);
        // Fatal, since the subscriptions below go through this pointer.
        ASSERT_NE(onC2, nullptr);
        c2->Run([&] {
            // The callbacks hold the fixture and write into its log, so the fixture has to outlive
            // the match.
            onC2->OnMarkTarget.Subscribe([this](DamageAgent* target) { seen.push_back("mark " + Name(target)); });
            onC2->OnUnmarkTarget.Subscribe([this](DamageAgent* target) { seen.push_back("unmark " + Name(target)); });
            onC2->OnTargetDamageReceived.Subscribe([this](DamageAgent* target, DamageAgent* attacker) {
                seen.push_back("hit " + Name(target) + " by " + Name(attacker));
            });
        });
    }
    std::string Name(DamageAgent* agent) {
        if (!agent) {
            // A hit without an attacker arrives as a null agent and still gets a readable name.
            return "none";
        }
        const std::uint32_t id = agent->AsNetId();
        for (const char* user : {Owner, Enemy, Mate}) {
            if (id == IdOf(user)) {
                return user;
            }
        }
        return id == dummyId ? "dummy" : "other";
    }
    void Mark(const std::string& card, std::uint32_t target) {
        SetMana(u1, 10);
        // The selection has to come before the cast, which takes its target from it.
        Select(target);
        ASSERT_TRUE(Cast(card, {0, 0, 3}));
        // A few steps let the server accept the cast and the events reach the clients.
        harness->Step(4);
    }
    // The attacker's heal from a hit of that damage on the unit (read at once: regeneration is not in it).
    std::int32_t HealFromHit(std::uint32_t attacker, std::uint32_t target, std::int32_t damage,
                             const std::string& ability = "test") {
        // Half health leaves room for the heal; at full health the gain would be cut off and the
        // result too small.
        SetHealth(attacker, 500);
        const std::int32_t healed = OnServer([&] {
            DamageAgent* agent = DamageAgent::Find(attacker);
            const std::int32_t before = agent->RemainHealth.Get();
            // The ability name matters: hits under the mark's own card id earn no heal, while the
            // default "test" counts as any other hit.
            agent->AttackOther(target, damage, ability, DamageReason::Weapon, "test", {}, 0, {}, false, false);
            return agent->RemainHealth.Get() - before;
        });
        // Lets the hit's event travel to the clients before the caller reads the log.
        harness->Step(1);
        return healed;
    }
};

TEST_F(SacrificialMarkTest, WhoeverHitsTheMarkedUnitIsHealedByAShareAndBothGetTheirModifiers) {
    Begin("200055");
    PlaceUser(Mate, {1, 0, 4});
    Mark("200055", IdOf(Enemy));
    EXPECT_EQ(seen, Strings{"mark u2"});
    // A third of 100 is 33.3, which is rounded to 33.
    EXPECT_EQ(HealFromHit(IdOf(Mate), IdOf(Enemy), 100), 33);
    EXPECT_EQ(Modifiers(Mate), Strings{"300067"});
    EXPECT_EQ(Modifiers(Enemy), Strings{"300068"});
    EXPECT_EQ(HealFromHit(IdOf(Mate), IdOf(Enemy), 30, "200055"), 0) << "the mark's own card is not counted";
    Wait(4);
    // Two hits were dealt during the mark but one is logged, so a hit by the mark's own card
    // raises no event either.
    EXPECT_EQ(seen, (Strings{"mark u2", "hit u2 by u3", "unmark u2"}));
    EXPECT_EQ(HealFromHit(IdOf(Mate), IdOf(Enemy), 100), 0) << "after the mark";
}

// The server keeps a selection only when it suits the card: an enemy card marks no team-mate, nor a unit out
// of reach.
TEST_F(SacrificialMarkTest, TheServerMarksOnlyASelectionThatSuitsTheCard) {
    Begin("200055");
    // The cast itself goes through; it is the mark that fails to appear, which only the empty log
    // shows.
    Mark("200055", IdOf(Mate));
    PlaceUser(Enemy, {0, 0, 20});
    Mark("200055", IdOf(Enemy));
    EXPECT_TRUE(seen.empty());
    PlaceUser(Enemy, {0, 0, 5});
    Wait(0.5F);
    // Same card and same enemy as before, now 5 m away instead of 20, so the distance alone
    // explains the earlier refusal.
    Mark("200055", IdOf(Enemy));
    EXPECT_EQ(seen, Strings{"mark u2"}) << "the same enemy in reach";
}

TEST_F(SacrificialMarkTest, HalvesGoToTheEvenNeighbourAndTheLimitEndsTheMarkAfterTheHitThatReachesIt) {
    // Without the marked unit's modifier (it raises the damage taken), the hits count as dealt.
    modifierFiles = {"300067_PreyAttacker"};
    Begin("900116");
    Mark("900116", IdOf(Enemy));
    // Half of 5 is 2.5 and becomes 2, half of 7 is 3.5 and becomes 4. Rounding halves up would
    // give 3 for the first hit.
    EXPECT_EQ(HealFromHit(IdOf(Mate), IdOf(Enemy), 5), 2);
    EXPECT_EQ(HealFromHit(IdOf(Mate), IdOf(Enemy), 7), 4);
    EXPECT_EQ(HealFromHit(IdOf(Mate), IdOf(Enemy), 78), 39) << "90 taken";
    // The limit of 100 is held against the damage taken, not the health given: 90 + 50 = 140
    // passes it, though only 2 + 4 + 39 + 25 = 70 has been healed. The hit that crosses it is not
    // cut to the remaining 10, which would heal just 5.
    EXPECT_EQ(HealFromHit(IdOf(Mate), IdOf(Enemy), 50), 25) << "the whole hit counts";
    harness->Step(2);
    // The mark would last 4 s and only a few steps have passed, so it is the limit that ended it.
    EXPECT_EQ(seen.back(), "unmark u2");
    EXPECT_EQ(HealFromHit(IdOf(Mate), IdOf(Enemy), 50), 0);
}

TEST_F(SacrificialMarkTest, UnitsWithoutAPlayerMarkAndHitWithoutModifiersOfTheirOwn) {
    Begin("200055");
    PlaceUnit(dummyId, {0, 0, 3});
    Mark("200055", dummyId);
    EXPECT_EQ(seen, Strings{"mark dummy"});
    EXPECT_EQ(HealFromHit(IdOf(Mate), dummyId, 100), 33);
    EXPECT_EQ(Modifiers(Mate), Strings{"300067"});
    EXPECT_TRUE(ModifiersOf(*server, dummyId).empty());
    OnServer([&] {
        // Attacker id 0 means nobody, so there is no one to heal; the damage still counts and
        // leaves 1000 - 100 - 10 = 890.
        DamageAgent::Find(dummyId)->ReceiveDamage(0, 10, DamageReason::Weapon, "zone", "zone", {}, {}, {}, false);
    });
    harness->Step(2);
    EXPECT_EQ(HealthOn(*server, dummyId), 1000 - 110) << "a hit without an attacker heals nobody";

    // Lets the dummy's mark run out, so that the next heal can come from the enemy's mark alone.
    Wait(4);
    Mark("200055", IdOf(Enemy));
    EXPECT_EQ(HealFromHit(dummyId, IdOf(Enemy), 100), 33) << "a unit without a player is healed too";
    EXPECT_EQ(Modifiers(Enemy), Strings{"300068"});
}

// What a client shows of the spell: the mark on each marked unit and the last hit's pair of effects.
struct MarkShown {
    bool marked = false;
    bool markPlaying = false;
    bool markOnUnit = false;
    Vector3 markAt;
    bool damageOnTarget = false;
    bool healOnAttacker = false;
    // The size of the client's pool of unused effects, which shows whether effects are taken and
    // given back.
    std::size_t idleMarks = 0;
};

TEST_F(SacrificialMarkTest, EveryClientShowsTheMarkOnTheUnitAndTheHitsEffectsUntilTheMarkEnds) {
    Begin("200055");
    PlaceUser(Mate, {1, 0, 4});
    const std::uint32_t enemy = IdOf(Enemy);
    const std::uint32_t mate = IdOf(Mate);
    auto shown = [&](Peer& peer) {
        auto* spell = SpellOf<SacrificialMarkAbility>(peer, Owner, "200055");
        return peer.Run([&] {
            auto* view = spell->GetComponent<Gameplay::Abilities::SacrificialMarkView>();
            DamageAgent* target = DamageAgent::Find(enemy);
            DamageAgent* attacker = DamageAgent::Find(mate);
            MarkShown seen;
            // MarkOn gives null for a unit without a mark; the fields then keep their defaults and
            // the unit counts as unmarked.
            if (Engine::ParticleSystem* mark = view->MarkOn(*target)) {
                seen.marked = true;
                seen.markPlaying = mark->isPlaying();
                seen.markOnUnit = mark->transform().parent() == &target->transform();
                seen.markAt = mark->transform().localPosition();
            }
            // Each effect has to be playing and also hang on the right unit: the damage on the
            // marked one, the heal on whoever struck.
            seen.damageOnTarget = view->_damageParticles->isPlaying() &&
                                  view->_damageParticles->transform().parent() == &target->transform();
            seen.healOnAttacker = view->_healParticles->isPlaying() &&
                                  view->_healParticles->transform().parent() == &attacker->transform();
            seen.idleMarks = Gameplay::Abilities::SacrificialMarkView::SharedMarks().size();
            return seen;
        });
    };
    EXPECT_EQ(OnServer([] { return Gameplay::Abilities::SacrificialMarkView::SharedMarks().size(); }), 0U)
        << "no effects where no client runs";
    // Each client holds its own six effects before any mark is shown.
    for (Peer* peer : {c1, c2, c3}) {
        EXPECT_EQ(shown(*peer).idleMarks, 6U) << peer->Name();
    }
    Mark("200055", enemy);
    HealFromHit(mate, enemy, 100);
    harness->Step(2);
    for (Peer* peer : {c1, c2, c3}) {
        const MarkShown seen = shown(*peer);
        EXPECT_TRUE(seen.marked && seen.markPlaying && seen.markOnUnit) << peer->Name();
        // The position is local to the unit, a metre below its origin, so the effect follows the
        // unit as it moves.
        EXPECT_EQ(seen.markAt, (Vector3{0, -1, 0})) << peer->Name();
        EXPECT_TRUE(seen.damageOnTarget) << peer->Name();
        EXPECT_TRUE(seen.healOnAttacker) << peer->Name();
        // One mark takes one effect: 6 - 1 = 5.
        EXPECT_EQ(seen.idleMarks, 5U) << peer->Name();
    }
    Wait(4.5F);
    for (Peer* peer : {c1, c2, c3}) {
        const MarkShown seen = shown(*peer);
        EXPECT_FALSE(seen.marked) << peer->Name();
        EXPECT_EQ(seen.idleMarks, 6U) << peer->Name() << ": back in the pool";
    }
}

TEST_F(SacrificialMarkTest, MarksPastTheSixPooledEffectsAreMadeAndJoinThePoolWhenUnmarked) {
    Begin("200055");
    auto* spell = SpellOf<SacrificialMarkAbility>(*c2, Owner, "200055");
    c2->Run([&] {
        auto* view = spell->GetComponent<Gameplay::Abilities::SacrificialMarkView>();
        auto& pool = Gameplay::Abilities::SacrificialMarkView::SharedMarks();
        std::vector<DamageAgent*> units;
        // Seven units against six pooled effects force the view to make one more.
        for (int unit = 0; unit < 7; ++unit) {
            units.push_back(Engine::GameObject::Create("Unit").AddComponent<DamageAgent>());
            view->MarkTarget(units.back());
        }
        // Marking the first unit again has to reuse its effect; a second one would be left playing
        // after the single unmark below.
        view->MarkTarget(units.front());
        EXPECT_TRUE(pool.empty());
        for (DamageAgent* unit : units) {
            ASSERT_NE(view->MarkOn(*unit), nullptr);
            EXPECT_TRUE(view->MarkOn(*unit)->isPlaying());
        }
        Engine::ParticleSystem* first = view->MarkOn(*units.front());
        // One unmark is enough after two marks, so marks of a unit are not counted.
        view->UnmarkTarget(units.front());
        EXPECT_FALSE(first->isPlaying()) << "a second mark of the same unit shows no second effect";
        EXPECT_EQ(view->MarkOn(*units.front()), nullptr);
        for (DamageAgent* unit : units) {
            // The first unit was unmarked above and comes round again here. That second unmark
            // must add nothing, so the pool ends with 7 effects, the six it had and the one made,
            // and not 8.
            view->UnmarkTarget(unit);
        }
        EXPECT_EQ(pool.size(), 7U);
    });
}

} // namespace
} // namespace VT::SpellMatch
