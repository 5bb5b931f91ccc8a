// The bots' parts on the real spells: the danger zones bots keep out of while a laser fires, a chain lightning
// jumps, a sun ray follows its target, a life drain is cast again, a projectile flies, a strike is cast, a
// placed spell waits at its point or an area spell surrounds its caster; and the aggression marks the casting
// avatar carries while its chain lightning, life drain or arcane missiles volley runs.
#include "testing/match/SpellFixture.h"

#include "core/net/NetworkPeers.h"
#include "data/records/BotRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "match/bots/behaviours/BotAggression.h"
#include "match/bots/behaviours/BotsDataHolder.h"
#include "match/bots/decisions/BotAvoidance.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilitySelector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace VT::SpellMatch {
namespace {

namespace Exp = Gameplay::Model::Modifiers::Experimental;

constexpr const char* LaserCard = "200052";
constexpr const char* DrainCard = "200006";
constexpr const char* ChainCard = "200015";
constexpr const char* SunRayCard = "200019";
constexpr const char* ArcaneCard = "200013";
constexpr const char* BeamCard = "200043";
constexpr const char* FireballCard = "200002";
constexpr const char* ForcewaveCard = "200009";
constexpr const char* MeteorCard = "200016";
constexpr const char* WhirlwindCard = "200004";

struct BotSpellPartsTest : SpellFixture {
    BotSpellPartsTest() {
        cardFiles = {"200052_LaserShot",      "200006_Lifedrain", "200015_Chainedlightning", "200019_Sunray",
                     "200013_Arcanemissiles", "200043_Starbeam",  "200002_Fireball",         "200009_Forcewave",
                     "200016_Meteor",         "200004_Whirlwind"};
        modifierFiles = {"300041_StarbeamAlly", "300042_StarbeamEnemy"};
        networkTemplates = {"Spells/Projectiles/ChainLightning", "Spells/Projectiles/SunRay",
                            "Spells/Projectiles/ArcaneMissile", "Spells/Projectiles/Fireball",
                            "Spells/Projectiles/Meteor"};
        // The danger zones register with the bots' data holder of their world; only the server's stay enabled.
        worldSetUp = [](Peer& peer) {
            NetworkPeers::Use(peer.Server(), peer.Client());
            Engine::GameObject::Create("BotsData").AddComponent<BotsDataHolder>();
        };
    }

    // What the bots' avoidance condition asks: some registered danger zone holds the user's avatar; and the
    // way to flee of the first that does.
    bool Endangered(const std::string& userId) {
        return OnServer([&] { return ZoneOf(userId) != nullptr; });
    }
    Vector3 FleeDirection(const std::string& userId) {
        return OnServer([&] {
            const BotAvoidanceTarget* zone = ZoneOf(userId);
            return zone ? zone->DirectionToAvoidFromPosition(PlayerOf(userId)->transform().position()) : Vector3{};
        });
    }
    // The enabled zones on the peer.
    std::size_t EnabledZones(Peer& peer) {
        return peer.Run([] {
            return std::count_if(BotAvoidanceTarget::AvoidanceTargets().begin(),
                                 BotAvoidanceTarget::AvoidanceTargets().end(),
                                 [](const auto& zone) { return zone && zone->enabled(); });
        });
    }
    // Whether the user is endangered in any of the frames of that many seconds.
    bool EndangeredWithin(const std::string& userId, float seconds) {
        bool seen = false;
        for (float waited = 0; waited < seconds; waited += 0.1F) {
            seen = seen || Endangered(userId);
            Wait(0.1F);
        }
        return seen;
    }
    // Steps frames until the user is endangered, for at most that many seconds; whether it was.
    bool EndangeredBefore(const std::string& userId, float seconds) {
        for (float waited = 0; waited < seconds; waited += 0.1F) {
            if (Endangered(userId)) {
                return true;
            }
            Wait(0.1F);
        }
        return Endangered(userId);
    }
    // Casts the card at the point; whether the enemy is endangered within a second.
    bool EnemyEndangeredByCast(const std::string& card, Vector3 aim) {
        SetMana(u1, 10);
        return Cast(card, aim) && EndangeredBefore(Enemy, 1.0F);
    }
    // The ids of the aggression marks on the owner's avatar (server).
    std::vector<std::string> Marks() {
        auto* modifiers = ModifiersOn(*server, IdOf(Owner));
        return OnServer([&] {
            std::vector<std::string> ids;
            modifiers->BuffContainer.ForEach<Exp::IBotAgressionBooster>(
                [&](Exp::IBotAgressionBooster* mark) { ids.push_back(mark->GetId()); });
            return ids;
        });
    }
    // The owner's aggression as a bot's mind on its avatar reads it: a base of 0.5 and the built-in data.
    float Aggression() {
        return OnServer([&] {
            auto* aggression = u1->GetComponent<BotAggression>();
            if (!aggression) {
                aggression = u1->gameObject().AddComponent<BotAggression>();
                aggression->_initialAgression = 0.5F;
                aggression->BotAggressionData = Engine::Resources::Load<DataContainers::AI::BotAggressionData>(
                    "DataContainers/Server/AI/BotAggressionData");
            }
            return aggression->GetAggression();
        });
    }
    void CastAt(const std::string& card, const std::string& target) {
        SetMana(u1, 10);
        Select(IdOf(target));
        ASSERT_TRUE(Cast(card, PositionOn(*server, IdOf(target))));
    }

private:
    const BotAvoidanceTarget* ZoneOf(const std::string& userId) {
        const Gameplay::Model::DamageAgent* agent = AgentOf(PlayerOf(userId));
        for (const auto& zone : BotAvoidanceTarget::AvoidanceTargets()) {
            if (zone && agent && zone->IsInDangerZone(*agent)) {
                return zone.Get();
            }
        }
        return nullptr;
    }
};

TEST_F(BotSpellPartsTest, ALaserEndangersTheEnemiesOnItsLineWhileItCharges) {
    StartSpells({LaserCard});
    PlaceUser(Enemy, {1, 0, 6});
    EXPECT_FALSE(Endangered(Enemy));
    HandTest::ScriptedHand* hand = HandIn(*c1, Owner);
    c1->Run([&] { hand->AimAbility(LaserCard, true); });
    Wait(0.3F);
    EXPECT_TRUE(Endangered(Enemy)) << "1 m beside the line ahead of the owner";
    EXPECT_NEAR(FleeDirection(Enemy).x, 2, 1e-3F) << "sideways, off the line";
    EXPECT_FALSE(Endangered(Mate)) << "the owner's side";
    EXPECT_FALSE(Endangered(Owner));
    c1->Run([&] { hand->AimAbility(LaserCard, false); });
    SetMana(u1, 10);
    ASSERT_TRUE(Cast(LaserCard, {0, 0, 5}));
    Wait(1.0F);
    EXPECT_FALSE(Endangered(Enemy)) << "fired";
    EXPECT_EQ(EnabledZones(*server), 3U) << "every player's laser";
    EXPECT_EQ(EnabledZones(*c2), 0U) << "a client's copies stay disabled";
}

TEST_F(BotSpellPartsTest, AChainLightningEndangersEveryoneNearItsVictimAndMarksItsCasterForFourSeconds) {
    StartSpells({ChainCard});
    PlaceUser(Mate, {1, 0, 8});
    PlaceUser(Enemy, {0, 0, 6});
    CastAt(ChainCard, Enemy);
    bool mate = false;
    bool owner = false;
    for (int frame = 0; frame < 10; ++frame) {
        mate = mate || Endangered(Mate);
        owner = owner || Endangered(Owner);
        Wait(0.1F);
    }
    EXPECT_TRUE(mate) << "the caster's side flees a chain lightning too";
    EXPECT_FALSE(owner) << "6 m from the victim, from the chain's first frame on";
    EXPECT_EQ(Marks(), std::vector<std::string>{"chain_lightning"});
    Aggression();
    Wait(0.1F);
    EXPECT_NEAR(Aggression(), 0.7F, 1e-5F) << "the data's 0.2 for a chain lightning";
    Wait(2.0F);
    EXPECT_FALSE(Endangered(Enemy)) << "the chain is over";
    EXPECT_FALSE(Endangered(Mate));
    Wait(2.0F);
    EXPECT_TRUE(Marks().empty()) << "4 s after the cast";
    EXPECT_NEAR(Aggression(), 0.5F, 1e-5F);
}

TEST_F(BotSpellPartsTest, ASunRayEndangersOnlyItsTargetNearIt) {
    StartSpells({SunRayCard});
    PlaceUser(Mate, {1, 0, 5});
    SetMana(u1, 10);
    ASSERT_TRUE(Cast(SunRayCard, {0, 0, 5}));
    // The owner's auto-aim holds the enemy when the cast's base steps end.
    harness->Step(2);
    OnServer([&] { u1->GetComponent<Gameplay::Model::AbilitySelector>()->Target = AgentOf(PlayerOf(Enemy)); });
    EXPECT_TRUE(EndangeredWithin(Enemy, 1.0F));
    EXPECT_FALSE(Endangered(Mate)) << "beside the ray, but not its target";
    // A step ahead of the ray that follows it: on, away from the ray.
    PlaceUser(Enemy, {0, 0, 8});
    EXPECT_TRUE(Endangered(Enemy));
    const Vector3 away = FleeDirection(Enemy);
    EXPECT_NEAR(away.z, 1, 1e-3F);
    PlaceUser(Enemy, {0, 0, 14});
    EXPECT_FALSE(Endangered(Enemy)) << "beyond 5 m of the ray";
}

TEST_F(BotSpellPartsTest, ALifeDrainMarksItsCasterWhileItHoldsAndEndangersItsTargetWhileCastAgain) {
    StartSpells({DrainCard});
    PlaceUser(Enemy, {0, 0, 4});
    CastAt(DrainCard, Enemy);
    EXPECT_FALSE(EndangeredWithin(Enemy, 0.4F)) << "the first cast holds no target before it ends";
    EXPECT_EQ(Marks(), std::vector<std::string>{"life_drain"});
    CastAt(DrainCard, Enemy);
    EXPECT_TRUE(EndangeredWithin(Enemy, 0.4F)) << "the recast's preparation: the drained unit within 5 m of the caster";
    EXPECT_FALSE(Endangered(Enemy)) << "the recast's preparation is over";
    Wait(10.0F);
    EXPECT_TRUE(Marks().empty()) << "the tether ran out";
}

TEST_F(BotSpellPartsTest, AStarBeamMarksItsCasterWhileItHoldsAndSparesAFriendlyTargetWhenCastAgain) {
    StartSpells({BeamCard});
    PlaceUser(Mate, {0, 0, 3});
    CastAt(BeamCard, Mate);
    Wait(0.4F);
    EXPECT_EQ(Marks(), std::vector<std::string>{"star_beam"});
    CastAt(BeamCard, Mate);
    EXPECT_FALSE(EndangeredWithin(Mate, 0.4F)) << "a friend of the caster";
    Wait(5.0F);
    EXPECT_TRUE(Marks().empty()) << "the beam ran out";
    PlaceUser(Enemy, {0, 0, 4});
    CastAt(BeamCard, Enemy);
    Wait(0.4F);
    CastAt(BeamCard, Enemy);
    EXPECT_TRUE(EndangeredWithin(Enemy, 0.4F)) << "a foe held by the beam, while it is cast again";
}

TEST_F(BotSpellPartsTest, AnArcaneMissilesVolleyMarksItsCasterUntilItEnds) {
    StartSpells({ArcaneCard});
    SetMana(u1, 10);
    ASSERT_TRUE(Cast(ArcaneCard, {0, 0, 5}));
    Wait(0.5F);
    EXPECT_EQ(Marks(), std::vector<std::string>{"arcane_missiles"});
    Wait(8.0F);
    EXPECT_TRUE(Marks().empty());
}

// A built-in spell with its danger zone: the enemy and the mate stand where the zone holds them, and the zone
// lasts `lasts` seconds from when it is first seen (or ends within `endsWithin` when it lasts as its effect does).
struct DangerCase {
    const char* Name;
    const char* Card;
    Vector3 Aim;
    Vector3 EnemyAt;
    Vector3 MateAt;
    Vector3 Away;
    float Lasts;
    float EndsWithin;
};

void PrintTo(const DangerCase& spell, std::ostream* out) {
    *out << spell.Name;
}

struct BotSpellDangerTest : BotSpellPartsTest, testing::WithParamInterface<DangerCase> {};

TEST_P(BotSpellDangerTest, EndangersTheCastersEnemiesInItsZoneWhileActiveAndShowsTheWayOut) {
    const DangerCase& c = GetParam();
    StartSpells({c.Card});
    PlaceUser(Enemy, c.EnemyAt);
    PlaceUser(Mate, c.MateAt);
    EXPECT_FALSE(Endangered(Enemy)) << "before the cast";
    ASSERT_TRUE(EnemyEndangeredByCast(c.Card, c.Aim));
    const Vector3 away = FleeDirection(Enemy);
    EXPECT_NEAR(away.x, c.Away.x, 1e-3F);
    EXPECT_NEAR(away.y, c.Away.y, 1e-3F);
    EXPECT_NEAR(away.z, c.Away.z, 1e-3F);
    EXPECT_FALSE(Endangered(Mate)) << "in the zone, on the caster's side";
    EXPECT_FALSE(Endangered(Owner));
    if (c.Lasts > 0) {
        // The spell may have thrown the enemy out: back into the zone for each look.
        Wait(c.Lasts - 1.0F);
        PlaceUser(Enemy, c.EnemyAt);
        EXPECT_TRUE(Endangered(Enemy)) << "a second before the danger ends";
        Wait(1.5F);
    } else {
        Wait(c.EndsWithin);
    }
    PlaceUser(Enemy, c.EnemyAt);
    EXPECT_FALSE(Endangered(Enemy)) << "the danger is over";
}

INSTANTIATE_TEST_SUITE_P(
    Spells, BotSpellDangerTest,
    testing::Values(
        // 1.5 m beside the fireball's line, ahead of it: sideways off the line, until it has flown by.
        DangerCase{"Fireball", FireballCard, {0, 0, 20}, {1.5F, 0, 10}, {-1.5F, 0, 10}, {1, 0, 0}, 0, 3.0F},
        // Near the point the forcewave is aimed at, while it is cast; struck when the cast ends.
        DangerCase{"Forcewave", ForcewaveCard, {0, 0, 3}, {1, 0, 5}, {2, 0, 0}, {0.4472136F, 0, 0.8944272F}, 0, 1.0F},
        // Near the meteor's point, five seconds from the cast.
        DangerCase{"Meteor", MeteorCard, {0, 0, 6}, {1, 0, 6}, {2, 0, 4}, {1, 0, 0}, 5.0F, 0},
        // Near the caster, five seconds from the cast.
        DangerCase{"Whirlwind", WhirlwindCard, {0, 0, 3}, {0, 0, 3}, {2, 0, 0}, {0, 0, 1}, 5.0F, 0}),
    [](const testing::TestParamInfo<DangerCase>& spell) { return std::string(spell.param.Name); });

TEST_F(BotSpellPartsTest, AProjectileThatStopsIsNoDangerFromTheNextStep) {
    StartSpells({FireballCard});
    PlaceUser(Enemy, {1.5F, 0, 15});
    ASSERT_TRUE(EnemyEndangeredByCast(FireballCard, {0, 0, 20}));
    OnServer([] {
        for (const auto& zone : BotAvoidanceTarget::AvoidanceTargets()) {
            if (zone && zone->Active() && zone->GetComponent<LinearProjectileAvoidance>()) {
                zone->GetComponent<Engine::Rigidbody>()->setVelocity(Vector3::zero);
            }
        }
    });
    Wait(0.1F);
    EXPECT_FALSE(Endangered(Enemy)) << "still ahead of the projectile, which no longer moves";
}

TEST_F(BotSpellPartsTest, AnAreaCastThatEndsAtOnceIsNeverADanger) {
    AddCardVariant("200009_Forcewave", R"({"Id": "900201", "PreparationDuration": 0.0})");
    StartSpells({"900201"});
    PlaceUser(Enemy, {1, 0, 5});
    const std::int32_t health = Health(Enemy);
    SetMana(u1, 10);
    ASSERT_TRUE(Cast("900201", {0, 0, 3}));
    EXPECT_FALSE(EndangeredWithin(Enemy, 1.0F));
    EXPECT_LT(Health(Enemy), health) << "struck: the cast ran";
}

TEST_F(BotSpellPartsTest, APlacedSpellCastAgainStaysADangerForItsFullTimeFromTheLatestCast) {
    StartSpells({MeteorCard});
    PlaceUser(Enemy, {1, 0, 6});
    ASSERT_TRUE(EnemyEndangeredByCast(MeteorCard, {0, 0, 6}));
    Wait(3.0F);
    SetMana(u1, 10);
    ASSERT_TRUE(Cast(MeteorCard, {0, 0, 6}));
    Wait(4.0F);
    PlaceUser(Enemy, {1, 0, 6});
    EXPECT_TRUE(Endangered(Enemy)) << "7 s after the first cast, 4 s after the latest";
    Wait(1.5F);
    PlaceUser(Enemy, {1, 0, 6});
    EXPECT_FALSE(Endangered(Enemy));
}

TEST_F(BotSpellPartsTest, EveryBoostersIdHasItsValueInTheBotsAggressionData) {
    const auto data =
        Engine::Resources::Load<DataContainers::AI::BotAggressionData>("DataContainers/Server/AI/BotAggressionData");
    ASSERT_NE(data, nullptr);
    for (const char* id : {"chain_lightning", "life_drain", "star_beam", "arcane_missiles"}) {
        EXPECT_GT(data->GetAgressionValue(id), 0) << id;
    }
}

} // namespace
} // namespace VT::SpellMatch
