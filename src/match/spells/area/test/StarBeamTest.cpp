/*
 * Casts the beam card at a friend or a foe and checks healing, damage, the modifier on the target,
 * the reasons the beam ends early and what clients show. Beam selects the target, casts and waits
 * until the tether should be up; Beaming and Has then read the result on a chosen peer. The beam
 * runs for 4 s, so checks of an early end have to come well within that time.
 */
#include "testing/match/SpellFixture.h"

#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "match/arena/LevelConfigurator.h"
#include "match/combat/BuffElements.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/area/StarBeam.h"
#include "match/spells/area/StarBeamView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace VT::SpellMatch {
namespace {

namespace Exp = Gameplay::Model::Modifiers::Experimental;
using Ab::StarBeam;

constexpr const char* BeamCard = "200043";

struct StarBeamTest : SpellFixture {
    StarBeamTest() {
        Engine::LayerMask::SetLayerName(LevelConfigurator::WALL_LAYER, "Wall");
        cardFiles = {"200043_Starbeam"};
        modifierFiles = {"300041_StarbeamAlly", "300042_StarbeamEnemy"};
        // A hand-made modifier that carries just the astral mark, so the tests can switch that
        // state on and off by name.
        records.push_back(CombatTest::ModifierRecord("astral", CombatTest::DC::StackMode::RESTART, {100},
                                                     {CombatTest::ProbeOf<Exp::IAstral>("astral")}));
    }
    bool Beaming(Peer& peer) {
        auto* beam = SpellOf<StarBeam>(peer, Owner, BeamCard);
        return peer.Run([&] { return beam->Tethered(); });
    }
    // The target is selected before the cast, and the cast is aimed at where the server has it.
    // Mana is refilled so that a test can call this repeatedly.
    void Beam(const std::string& userId) {
        SetMana(u1, 10);
        Select(IdOf(userId));
        ASSERT_TRUE(Cast(BeamCard, PositionOn(*server, IdOf(userId))));
        Wait(0.4F);
    }
    static bool Has(const std::vector<std::string>& modifiers, const std::string& id) {
        return std::find(modifiers.begin(), modifiers.end(), id) != modifiers.end();
    }
};

TEST_F(StarBeamTest, AFriendIsHealedUnderTheAllyModifierAndAFoeDamagedUnderTheEnemyOne) {
    StartSpells({BeamCard});
    // Starting below full health leaves room for the healing to show.
    SetHealth(IdOf(Mate), 500);
    Beam(Mate);
    for (Peer* peer : {server, c1, c2, c3}) {
        EXPECT_TRUE(Beaming(*peer)) << peer->Name();
        EXPECT_TRUE(Has(ModifiersOf(*peer, IdOf(Mate)), StarBeam::AllyModifier)) << peer->Name();
    }
    auto* beam = SpellOf<StarBeam>(*server, Owner, BeamCard);
    // 300 / 15 and 240 / 12 both give 20 ticks in 4 s, one every 0.2 s, hence the five ticks
    // expected from a wait of 1 s.
    EXPECT_EQ(OnServer([&] { return beam->TickHeal(); }), 15) << "300 over 4 s";
    EXPECT_EQ(OnServer([&] { return beam->TickDamage(); }), 12) << "240 over 4 s";
    Wait(1.0F);
    // Five ticks, each raised by the friend's heal multipliers (the ally modifier's among them).
    EXPECT_GE(Health(Mate) - 500, 5 * 15);
    // With the 0.4 s and 1 s already waited this is past the beam's 4 s, so it has ended by
    // itself.
    Wait(4.0F);
    EXPECT_FALSE(Beaming(*server));
    EXPECT_FALSE(Beaming(*c3));
    EXPECT_FALSE(Has(Modifiers(Mate), StarBeam::AllyModifier));

    Beam(Enemy);
    EXPECT_TRUE(Has(Modifiers(Enemy), StarBeam::EnemyModifier));
    Wait(1.0F);
    // The number of ticks by now is left open, but the loss must be whole ticks of 12: five would
    // leave 940. Zero also passes this check, so the next one demands some loss.
    EXPECT_EQ((1000 - Health(Enemy)) % 12, 0) << Health(Enemy);
    EXPECT_LT(Health(Enemy), 1000);
}

TEST_F(StarBeamTest, AnAstralFoeOrAGodlikeTargetEndsTheBeamAnAstralFriendKeepsIt) {
    StartSpells({BeamCard});
    Beam(Mate);
    Apply(u3, "astral");
    Wait(0.4F);
    EXPECT_TRUE(Beaming(*server)) << "an astral friend";
    // The astral state is taken off first, so that the end of the beam below can only be put down
    // to the godlike flag.
    Remove(u3, "astral");
    OnServer([&] { AgentOf(PlayerOf(Mate))->IsGodlike = true; });
    harness->Step(2);
    EXPECT_FALSE(Beaming(*server)) << "a godlike friend";
    EXPECT_FALSE(Has(Modifiers(Mate), StarBeam::AllyModifier));
    OnServer([&] { AgentOf(PlayerOf(Mate))->IsGodlike = false; });

    Beam(Enemy);
    // Without this, a beam that never started would pass the check for one that was ended.
    ASSERT_TRUE(Beaming(*server));
    Apply(u2, "astral");
    EXPECT_FALSE(Beaming(*server)) << "an astral foe";
    EXPECT_FALSE(Has(Modifiers(Enemy), StarBeam::EnemyModifier));
}

TEST_F(StarBeamTest, ARecastEndsTheRunningBeamBeforeChoosingTheNewTarget) {
    StartSpells({BeamCard});
    Beam(Enemy);
    ASSERT_TRUE(Has(Modifiers(Enemy), StarBeam::EnemyModifier));
    // Only about 0.4 s after the first beam, so the enemy's modifier cannot have run out by
    // itself.
    Beam(Mate);
    EXPECT_FALSE(Has(Modifiers(Enemy), StarBeam::EnemyModifier)) << "the old target let go";
    EXPECT_TRUE(Has(Modifiers(Mate), StarBeam::AllyModifier));
    EXPECT_TRUE(Beaming(*server));
    const std::int32_t health = Health(Enemy);
    Wait(1.0F);
    // A beam still running on the old target would have taken about five ticks, or 60 health, in
    // this second.
    EXPECT_EQ(Health(Enemy), health);
}

} // namespace
} // namespace VT::SpellMatch

namespace VT::SpellMatch {
namespace {

TEST_F(StarBeamTest, EveryClientShowsTheBeamInTheAllyLookForAFriendAndTheEnemyLookForAFoe) {
    StartSpells({BeamCard});
    // Returns whether the ally and the enemy effects are active, in that order. Comparing the pair
    // also catches both looks showing at once.
    auto lookOn = [&](Peer& peer) {
        auto* beam = SpellOf<StarBeam>(peer, Owner, BeamCard);
        return peer.Run([&] {
            auto* view = beam->GetComponent<Ab::StarBeamView>();
            return std::make_pair(view->_allyEffects->activeSelf(), view->_enemyEffects->activeSelf());
        });
    };
    Beam(Mate);
    for (Peer* peer : {c1, c2, c3}) {
        EXPECT_EQ(lookOn(*peer), std::make_pair(true, false)) << peer->Name();
    }
    // Cast while the friend's beam may still run, so the clients have to switch from one look to
    // the other.
    Beam(Enemy);
    for (Peer* peer : {c1, c2, c3}) {
        EXPECT_EQ(lookOn(*peer), std::make_pair(false, true)) << peer->Name();
    }
    Wait(4.5F);
    for (Peer* peer : {c1, c2}) {
        EXPECT_EQ(lookOn(*peer), std::make_pair(false, false)) << peer->Name();
    }
}

} // namespace
} // namespace VT::SpellMatch
