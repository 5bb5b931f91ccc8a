// Aggression: the adjustments by status and modifier in their order (two replace all before them) and the
// boosters' marks; danger zones: who is in each member's zone, and which way to flee.
#include "match/bots/test/BotDataSetUp.h"
#include "match/bots/test/BotFixture.h"

#include "engine/ai/AIGraph.h"
#include "engine/ai/AITypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "match/arena/ManaBehaviour.h"
#include "match/bots/behaviours/BotAggression.h"
#include "match/bots/behaviours/BotContext.h"
#include "match/bots/behaviours/BotMovement.h"
#include "match/bots/behaviours/BotsDataHolder.h"
#include "match/bots/behaviours/Memory.h"
#include "match/bots/decisions/BotAttacking.h"
#include "match/bots/decisions/BotAvoidance.h"
#include "match/bots/decisions/BotTargetSelection.h"
#include "match/bots/decisions/DecisionScorers.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "testing/match/CombatFixture.h"
#include "testing/match/HandFixture.h"
#include "testing/match/MatchTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace VT::BotTest {
namespace {

using Engine::Vector3;
namespace Exp = Gameplay::Model::Modifiers::Experimental;

// Three bots and no humans, run on a server whose avatars carry a real ManaBehaviour. The
// constructor takes the arena up to the running match, so a test body or a derived fixture's
// constructor finds the avatars in place.
struct BotAggressionTest : BotArena {
    BotAggressionTest() {
        // The hook is shared state outside the fixture, so it is set before Begin creates avatars.
        // The Mana helper further down casts to exactly this component type.
        MatchTest::AvatarMana() = [](Engine::GameObject& root) { return root.AddComponent<ManaBehaviour>(); };
        humans = {};
        bots = {"b1", "b2", "b3"};
        for (const char* id : {"300013", "300015", "300017", "300024", "300028", "300035"}) {
            // The six ids are the ones the adjustment cases add. Their records are queued before
            // Begin, so they are part of the data the match starts with.
            records.push_back(CombatTest::ModifierRecord(id, DataContainers::StackMode::RESTART, {1000}, {}));
        }
        Begin();
        UntilInProgress();
    }
    ~BotAggressionTest() override {
        // The harness goes first, while the hook is still set; clearing the hook afterwards keeps
        // the next fixture from inheriting it.
        harness.reset();
        MatchTest::AvatarMana() = nullptr;
    }
    Gameplay::Model::ModifiersBehaviour* ModifiersOf(const std::string& user) {
        return PartOn<Gameplay::Model::ModifiersBehaviour>(*server, user);
    }
};

// Each case starts from 0.5 and compares the sum after the adjustments. Cast disabled gives 0.5 -
// 0.2 = 0.3 and the purified case 0.5 + 0.2 = 0.7. In the replacing cases a status from an earlier
// adjustment is set as well, so its share would show up in the result if it were not dropped.
TEST_F(BotAggressionTest, TheAdjustmentsApplyInOrderAndHealingOrWeaknessReplaceWhatCameBefore) {
    struct Case {
        const char* name;
        std::vector<const char*> modifiers;
        std::function<void(Exp::StatusReporter&)> statuses;
        float expected;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, nullptr, 0.5F},
        {"cast disabled", {}, [](Exp::StatusReporter& s) { s.Add<Exp::ICastDisable>(); }, 0.3F},
        {"reflecting, two receivers",
         {},
         [](Exp::StatusReporter& s) {
             // One reflective status and two receivers together add 0.6 to the starting 0.5. The
             // receiver is added twice because the statuses are counted, not just tested for
             // presence.
             s.Add<Exp::IReflective>();
             s.Add<Exp::IAttackReciever>();
             s.Add<Exp::IAttackReciever>();
         },
         1.1F},
        {"purified", {"300024"}, nullptr, 0.7F},
        {"healing replaces, haste adds",
         {"300015", "300013"},
         [](Exp::StatusReporter& s) { s.Add<Exp::ICastDisable>(); },
         0.25F},
        {"healing, regeneration, mana regeneration",
         {"300015", "300017"},
         [](Exp::StatusReporter& s) { s.Add<Exp::IManaRegeneration>(); },
         0.4F},
        {"weakness replaces, rage, invisibility and astral add",
         {"300035", "300028"},
         [](Exp::StatusReporter& s) {
             s.Add<Exp::IReflective>();
             s.Add<Exp::IInvisibility>();
             s.Add<Exp::IAstral>();
         },
         1.2F},
    };
    for (const Case& c : cases) {
        // Set-up, reading and clean-up happen inside one Run with no harness step between them, so
        // no game time passes while the case's modifiers are on the avatar.
        const float value = server->Run([&] {
            auto* root = AvatarOn(*server, "b1");
            auto* aggression = root->GetComponentInChildren<BotAggression>();
            aggression->BotAggressionData = AggressionData();
            // Overwrites the starting value, so the expected numbers do not depend on what the bot
            // was given when it spawned.
            aggression->_initialAgression = 0.5F;
            Gameplay::Model::ModifiersBehaviour* modifiers = ModifiersOf("b1");
            // A copy taken before the case touches anything. Statuses added by hand below belong
            // to no modifier, so removing the modifiers would not take them away again.
            Exp::StatusReporter saved = modifiers->Status;
            for (const char* id : c.modifiers) {
                modifiers->AddModifier(id, 0, modifiers->netId(), id, 0);
            }
            // Cases without statuses hold an empty std::function, and calling an empty one throws.
            if (c.statuses) {
                c.statuses(modifiers->Status);
            }
            const float adjusted = aggression->GetAggression();
            for (const char* id : c.modifiers) {
                modifiers->RemoveModifier(id);
            }
            // Restored after the modifiers are removed, so the copy has the last word and the next
            // case starts from the same statuses as this one.
            modifiers->Status = saved;
            return adjusted;
        });
        EXPECT_NEAR(value, c.expected, 1e-5F) << c.name;
    }
}

// Two casts 120 steps apart leave two overlapping marks that run out separately. The step counts
// work as long as 4 s is longer than 125 steps and no longer than 245.
TEST_F(BotAggressionTest, AChainLightningMarksItsCasterOncePerCastForFourSecondsAndBoostersAddTheirValues) {
    Gameplay::Model::ModifiersBehaviour* modifiers = ModifiersOf("b1");
    HandTest::TestSpell* spell = server->Run([&] {
        Engine::GameObject& object = Engine::GameObject::Create("ChainLightning");
        auto* ability = object.AddComponent<HandTest::TestSpell>();
        ability->OwnerId = AvatarOn(*server, "b1")->AsNetId();
        // The booster is told nothing about the spell except by sharing its object; the marks
        // counted below show that it reacts to that spell's OnCast and marks the owner, b1.
        object.AddComponent<ChainLightningAggressionBooster>()->Id = "chain_lightning";
        return ability;
    });
    auto marks = [&] {
        return server->Run([&] { return modifiers->BuffContainer.Count<Exp::IBotAgressionBooster>(); });
    };
    // Raises the spell's event directly, so neither the hand nor mana takes part, and two casts
    // can follow at chosen times.
    auto cast = [&] { server->Run([&] { spell->OnCast.Invoke({}); }); };
    cast();
    harness->Step(120);
    cast();
    // One mark per cast: the second cast adds its own instead of renewing the first, which is
    // still there after 120 steps.
    EXPECT_EQ(marks(), 2);
    EXPECT_NEAR(server->Run([&] {
        auto* aggression = AvatarOn(*server, "b1")->GetComponentInChildren<BotAggression>();
        aggression->BotAggressionData = AggressionData();
        aggression->_initialAgression = 0.5F;
        return aggression->GetAggression();
    }),
                0.9F, 1e-5F);
    // Now 245 steps after the first cast but only 125 after the second, so exactly one mark is
    // left.
    harness->Step(125);
    EXPECT_EQ(marks(), 1) << "the first cast's mark is gone 4 s after it";
    // The second cast is now 250 steps old, so its mark has gone as well.
    harness->Step(125);
    EXPECT_EQ(marks(), 0);
}

// Danger zones, with stand-ins for the spells they watch.
class LaserStandIn : public HandTest::TestSpell, public IBotLaserDanger {
public:
    // Switched by the test without any event; the avoidance has to ask through the interface to
    // notice the change.
    bool Releasing = false;
    bool IsLaserReleasing() const override { return Releasing; }
};
// Reports a chosen agent as the channel's victim, so a test can tell the victim apart from another
// enemy standing just as near.
class ChannelStandIn : public HandTest::TestSpell, public IBotChannelDanger {
public:
    Engine::Ref<Gameplay::Model::DamageAgent> Target;
    Gameplay::Model::DamageAgent* ChannelTarget() const override { return Target.Get(); }
};
// A plain component and not a spell: it plays the projectile, which answers for the point being
// struck while the spell only supplies the owner.
class ChainStandIn : public Engine::MonoBehaviour, public IBotChainLightningDanger {
public:
    bool On = false;
    Vector3 Point;
    bool IsActive() const override { return On; }
    Vector3 CurrentTargetPoint() const override { return Point; }
};

// Adds the bots' shared data and spreads the bots 30 m apart along z, so none of them starts
// inside a zone near another. Tests then move just the bots they need.
struct BotAvoidanceTest : BotAggressionTest {
    BotAvoidanceTest() {
        server->Run([] { Engine::GameObject::Create("BotsData").AddComponent<BotsDataHolder>(); });
        Place("b1", {0, 0, 0});
        Place("b2", {0, 0, 30});
        Place("b3", {0, 0, -30});
    }
    // Builds a danger owned by b1: the spell comes first, then the avoidance member on the same
    // object with the same owner. The pointers are not owning; the object belongs to the engine.
    template <class Member, class Spell = HandTest::TestSpell> std::pair<Member*, Spell*> Make() {
        auto made = server->Run([&] {
            Engine::GameObject& object = Engine::GameObject::Create("Danger");
            auto* spell = object.AddComponent<Spell>();
            spell->OwnerId = AvatarOn(*server, "b1")->AsNetId();
            auto* member = object.AddComponent<Member>();
            member->OwnerID = spell->OwnerId.Get();
            return std::pair{member, spell};
        });
        // Gives the new components two frames to come up before a caller raises the spell's events
        // or asks about the zone.
        harness->Step(2);
        return made;
    }
    // Whether b2 (an enemy of the owner b1) standing there is in the danger zone.
    bool InDanger(const BotAvoidanceTarget* member, const std::string& user, Vector3 at) {
        // The user stays at this spot after the question, so later checks in the same test start
        // from there.
        Place(user, at, 2);
        return server->Run([&] { return member->IsInDangerZone(*AgentOn(*server, user)); });
    }
};

TEST_F(BotAvoidanceTest, EachMembersZoneHoldsWhomItEndangersWithinItsStrictLimits) {
    auto [area, areaSpell] = Make<AOEAvoidance>();
    // The list of targets is static and shared, so a count of one also shows that nothing was left
    // in it by an earlier test.
    EXPECT_EQ(server->Run([] { return BotAvoidanceTarget::AvoidanceTargets().size(); }), 1U) << "registered";
    EXPECT_FALSE(InDanger(area, "b2", {0, 0, 12})) << "not cast yet";
    // Structured bindings are copied into named captures here and below, since not every compiler
    // lets a lambda capture the binding itself.
    server->Run([&, s = areaSpell] { s->BeforeCast.Invoke({.TargetPosition = {0, 0, 10}}); });
    // The centre is at z = 10, so 14.9 is 4.9 m away and inside, while 15 is exactly 5 m away and
    // already outside.
    EXPECT_TRUE(InDanger(area, "b2", {0, 0, 14.9F}));
    EXPECT_FALSE(InDanger(area, "b2", {0, 0, 15})) << "strictly within 5 m";
    EXPECT_FALSE(InDanger(area, "b1", {0, 0, 11})) << "the caster's own side";
    // z = 13 lies 3 m past the centre, so the way out is straight on along +z with length 1.
    const Vector3 away = server->Run([&, a = area] { return a->DirectionToAvoidFromPosition({0, 0, 13}); });
    EXPECT_NEAR(away.z, 1, 1e-5F);
    server->Run([&, s = areaSpell] { s->AfterCast.Invoke(); });
    EXPECT_FALSE(InDanger(area, "b2", {0, 0, 11})) << "over once the cast ends";

    auto [laser, laserSpell] = Make<LaserShotAvoidance, LaserStandIn>();
    // The own-side check above left b1 at z = 11. The laser's line starts at its caster, so b1 has
    // to return to the origin for the distances below to hold.
    Place("b1", {0, 0, 0});
    server->Run([&, s = laserSpell] { s->Releasing = true; });
    EXPECT_TRUE(InDanger(laser, "b2", {1, 0, 5})) << "1 m beside the 10 m line";
    EXPECT_FALSE(InDanger(laser, "b2", {0, 0, 13})) << "3 m beyond its end";
    // The nearest point of the line is (0, 0, 5), so the way out is (1, 0, 0), doubled to 2. The
    // area's direction above has length 1 instead.
    const Vector3 aside = server->Run([&, l = laser] { return l->DirectionToAvoidFromPosition({1, 0, 5}); });
    EXPECT_NEAR(aside.x, 2, 1e-4F) << "flat, normalised and doubled";
    server->Run([&, s = laserSpell] { s->Releasing = false; });
    EXPECT_FALSE(InDanger(laser, "b2", {1, 0, 5}));

    auto [drain, drainSpell] = Make<LifeDrainAvoidance, ChannelStandIn>();
    server->Run([&, s = drainSpell] {
        // The victim is known before the cast is announced, so the member finds it however early
        // it asks.
        s->Target = AgentOn(*server, "b2");
        s->BeforeCast.Invoke({});
    });
    EXPECT_TRUE(InDanger(drain, "b2", {0, 0, 4.9F}));
    EXPECT_FALSE(InDanger(drain, "b2", {0, 0, 5.1F}));
    // At 2 m b3 is well within the reach that holds b2 at 4.9 m, so distance alone cannot explain
    // the refusal.
    EXPECT_FALSE(InDanger(drain, "b3", {0, 0, 2})) << "only its current target";

    auto [chain, chainSpell] = Make<ChainLightingAvoidance>();
    auto* standIn = server->Run([&, c = chain] {
        // Joins the object after Make has already stepped two frames, so the member must cope with
        // a projectile that appears later than itself.
        auto* projectile = c->gameObject().AddComponent<ChainStandIn>();
        projectile->On = true;
        projectile->Point = {0, 0, -20};
        return projectile;
    });
    (void)chainSpell;
    (void)standIn;
    // 2 m from the struck point at z = -20 is inside and 6 m is outside. Contrast the area spell,
    // which spares its owner at 1 m.
    EXPECT_TRUE(InDanger(chain, "b1", {0, 0, -18})) << "the caster's side flees a chain lightning too";
    EXPECT_FALSE(InDanger(chain, "b1", {0, 0, -14}));
}

TEST_F(BotAvoidanceTest, AMovingObjectEndangersTheLineAheadUntilItStops) {
    Place("b2", {0, 0, 2}, 1);
    // Moved by its own placement, or carried at rest by a parent that moves.
    for (const bool carried : {false, true}) {
        SCOPED_TRACE(carried ? "carried" : "moving itself");
        auto [member, mover] = server->Run([&] {
            Engine::GameObject& carrier = Engine::GameObject::Create("Carrier");
            carrier.transform().setPosition({20, 0, 0});
            Engine::GameObject& object = Engine::GameObject::Create("Projectile");
            // With false the local offset of zero is kept, so the projectile sits exactly on the
            // carrier at x = 20.
            object.transform().SetParent(&carrier.transform(), false);
            auto* avoidance = object.AddComponent<LinearProjectileAvoidance>();
            avoidance->OwnerID = AvatarOn(*server, "b1")->AsNetId();
            return std::pair{avoidance, carried ? &carrier.transform() : &object.transform()};
        });
        // Towards -x, a little every frame: the 40 m ahead runs through x = 0.
        bool endangered = true;
        // Starting at 1 makes the first frame a real move, from 20 to 19.8, so the danger must be
        // seen after a single step. At frame 10 the object is at 18 and still far short of b2.
        for (int frame = 1; frame <= 10; ++frame) {
            server->Run([&] { mover->setPosition({20.0F - 0.2F * static_cast<float>(frame), 0, 0}); });
            harness->Step(1);
            // Once a frame fails the flag stays false and the zone is not asked again, so one gap
            // in ten frames fails the test.
            endangered = endangered && server->Run([&] { return member->IsInDangerZone(*AgentOn(*server, "b2")); });
        }
        EXPECT_TRUE(endangered);
        // b2's spot is 2 m beside the path, whose nearest point is the origin, so the way out is
        // +z with length 1.
        const Vector3 away = server->Run([&] { return member->DirectionToAvoidFromPosition({0, 0, 2}); });
        EXPECT_NEAR(away.z, 1, 1e-4F);
        harness->Step(3);
        EXPECT_FALSE(server->Run([&] { return member->IsInDangerZone(*AgentOn(*server, "b2")); }))
            << "it stopped moving";
        // The root is the carrier in both rounds, so the projectile goes with it. The step after
        // it lets the destruction take effect before the next round builds its own pair.
        server->Run([&] { Engine::Object::Destroy(&mover->root().gameObject()); });
        harness->Step(1);
    }
}

// The decision scorers against the bots' situation: b1 thinks; b2 is near, b3 far.
struct DecisionScorerTest : BotAvoidanceTest {
    BotContext* Context(const std::string& user) {
        return server->Run([&] { return AvatarOn(*server, user)->GetComponentInChildren<BotContext>(); });
    }
    // Full health is fixed at 1000, so the remaining value reads as tenths of a percent: 150 is 15
    // %.
    void Health(const std::string& user, std::int32_t remain) {
        server->Run([&] {
            AgentOn(*server, user)->FullHealth = 1000;
            AgentOn(*server, user)->RemainHealth = remain;
        });
    }
    void Mana(const std::string& user, std::int32_t mana) {
        // The cast holds because the base fixture's hook put this very type on the avatars.
        server->Run(
            [&] { static_cast<ManaBehaviour*>(AvatarOn(*server, user)->ManaBehaviour.Get())->CurrentMana(mana); });
    }
    // Takes any type with a Score(context) method, by value, so a scorer set up by one check
    // carries nothing into the next.
    template <class S> float Score(S scorer, const std::string& user = "b1") {
        BotContext* context = Context(user);
        return server->Run([&] { return scorer.Score(*context); });
    }
};

TEST_F(DecisionScorerTest, EachScorerGivesItsFormula) {
    Place("b2", {0, 0, 6});
    Place("b3", {0, 0, -25});
    Health("b1", 150);
    Health("b2", 90);
    Mana("b1", 3);
    Mana("b2", 7);
    BotContext* bot = Context("b1");
    server->Run([&] {
        // Perception and target choice are filled in by hand, so the scores follow from these
        // values and not from what the bot happened to notice.
        bot->Memory->ClosestAttackableEnemy = AgentOn(*server, "b2");
        bot->TargetSelection->Target = &AvatarOn(*server, "b2")->gameObject();
        bot->BotAggression->BotAggressionData = AggressionData();
        bot->BotAggression->_initialAgression = 0.5F;
    });
    // Sets the points on a copy and returns it, so a scorer can be configured inside the
    // expression that scores it.
    auto scored = [](auto scorer, float score) {
        scorer.score = score;
        return scorer;
    };
    // 15 % health, one enemy and no ally within 10 m, the bot counting on its own side: 5 + 5 x (1 - 1) + (7 - 3).
    EXPECT_FLOAT_EQ(Score(IsNeedToFlee{}), 9);
    // The target below 15 %: 4 + 0.5 x 8 + 0.7 x 3.
    EXPECT_FLOAT_EQ(Score(IsNeedToAttackTarget{}), 10.1F);
    EXPECT_FLOAT_EQ(Score(scored(HasLowHP{}, 3)), 3) << "150 below 300";
    EXPECT_FLOAT_EQ(Score(scored(HasEnemyInRange{}, 2)), 2) << "6 m within the cast radius";
    // Each is worth 5 points here, so a zero means that its condition did not hold, not that it
    // had nothing to give.
    for (float zero : {Score(scored(HasAttackTargetInRange{}, 5)), Score(scored(IsInRedZone{}, 5)),
                       Score(scored(IsRedZoneInPath{}, 5)), Score(scored(IsClosestAllySafe{}, 5))}) {
        EXPECT_EQ(zero, 0);
    }
    Health("b1", 1000);
    IsHealthBelowPercent full = scored(IsHealthBelowPercent{}, 4);
    // Remaining over full is exactly 1, and 1 is not below 1.
    full._percent = 1;
    EXPECT_EQ(Score(full), 0) << "full health is never below 100 %";
    // The low-health 5 is gone; 5 x (1 - 1) for the sides and 7 - 3 for the mana remain.
    EXPECT_FLOAT_EQ(Score(IsNeedToFlee{}), 4) << "no low-health term";
}

// The thresholds at their edges: the value itself and a step to each side.
TEST_F(DecisionScorerTest, EachThresholdHoldsAtItsEdge) {
    Place("b3", {0, 0, -25});
    // Equal mana on both sides takes the mana term out of the flee score, leaving health and
    // numbers.
    Mana("b1", 3);
    Mana("b2", 3);
    HasLowHP lowHp;
    lowHp.score = 3;
    IsHealthBelowPercent belowHalf;
    belowHalf.score = 4;
    // b2 at 30 m: the flee score is its low-health term (5) less the bot's own side (5).
    struct Own {
        std::int32_t Full;
        std::int32_t Remain;
        float LowHp;
        float BelowHalf;
        float Flee;
    };
    // Below 30 % and below half are strict, so 300 and 500 score nothing, while fleeing includes
    // its edge: 150 gives 5 - 5 = 0 and 151 gives -5. With no full health at all the bot counts as
    // low throughout, although 0 / 0 would compare false with any limit.
    for (const Own& c : std::vector<Own>{{1000, 299, 3, 4, -5},
                                         {1000, 300, 0, 4, -5},
                                         {1000, 301, 0, 4, -5},
                                         {1000, 499, 0, 4, -5},
                                         {1000, 500, 0, 0, -5},
                                         {1000, 501, 0, 0, -5},
                                         {1000, 149, 3, 4, 0},
                                         {1000, 150, 3, 4, 0},
                                         {1000, 151, 3, 4, -5},
                                         {0, 0, 3, 4, 0}}) {
        // Written directly, since the Health helper would put full health back to 1000 and spoil
        // the last row.
        server->Run([&] {
            AgentOn(*server, "b1")->FullHealth = c.Full;
            AgentOn(*server, "b1")->RemainHealth = c.Remain;
        });
        EXPECT_FLOAT_EQ(Score(lowHp), c.LowHp) << c.Remain << " of " << c.Full;
        EXPECT_FLOAT_EQ(Score(belowHalf), c.BelowHalf) << c.Remain << " of " << c.Full;
        EXPECT_FLOAT_EQ(Score(IsNeedToFlee{}), c.Flee) << c.Remain << " of " << c.Full;
    }

    // An enemy counts for fleeing up to 10 m and is in range strictly within the cast radius; the bots stand
    // still between the placing and the scoring.
    Health("b1", 1000);
    BotContext* bot = Context("b1");
    // Read from the bot instead of written down, so the edge checks follow the radius if it is
    // changed.
    const float radius = server->Run([&] { return bot->BotAttacking->CastRadius(); });
    server->Run([&] { bot->Memory->ClosestAttackableEnemy = AgentOn(*server, "b2"); });
    // Places both bots and scores within one Run, so neither can walk between the two and blur an
    // edge of 1 cm.
    auto at = [&](float d, auto scorer) {
        return server->Run([&] {
            AvatarOn(*server, "b1")->transform().setPosition({0, 0, 0});
            AvatarOn(*server, "b2")->transform().setPosition({0, 0, d});
            return scorer.Score(*bot);
        });
    };
    HasEnemyInRange inRange;
    inRange.score = 2;
    for (const float d : {9.99F, 10.0F, 10.01F}) {
        // With b2 counted the sides are even, 5 x (1 - 1) = 0; without it 5 x (0 - 1) = -5. 10 m
        // itself still counts.
        EXPECT_FLOAT_EQ(at(d, IsNeedToFlee{}), d <= 10.0F ? 0.0F : -5.0F) << d << " m";
    }
    for (const float d : {radius - 0.01F, radius, radius + 0.01F}) {
        EXPECT_FLOAT_EQ(at(d, inRange), d < radius ? 2.0F : 0.0F) << d << " m, radius " << radius;
    }

    // The target's low-health term below 15 %, and none for a target without an agent.
    server->Run([&] {
        bot->TargetSelection->Target = &AvatarOn(*server, "b2")->gameObject();
        bot->BotAggression->BotAggressionData = AggressionData();
        bot->BotAggression->_initialAgression = 0.5F;
    });
    auto attack = [&](std::int32_t remain) {
        Health("b2", remain);
        return Score(IsNeedToAttackTarget{});
    };
    // 151 serves as the baseline and the others are compared with it, so the rest of the formula
    // need not be known. Here 150 is not yet low, unlike in the bot's own flee score.
    const float healthy = attack(151);
    EXPECT_FLOAT_EQ(attack(150), healthy);
    EXPECT_FLOAT_EQ(attack(149), healthy + 4);
    // b2 is still at 149, so a term taken from it by mistake would show as 4 points too many.
    server->Run([&] { bot->TargetSelection->Target = &Engine::GameObject::Create("Crate"); });
    EXPECT_FLOAT_EQ(Score(IsNeedToAttackTarget{}), healthy);
    EXPECT_EQ(Score(IsNeedToGoToAlly{}), 0) << "no ally remembered";
}

TEST_F(DecisionScorerTest, IsNeedToAvoidKeepsTheAvoidingFlagOfTheLatestEvaluation) {
    auto [area, spell] = Make<AOEAvoidance>();
    (void)area;
    // b1 owns the area spell; b2 stands in it.
    Place("b2", {0, 0, 10});
    // The thinker is b2 and not b1, because the area spares its owner's side.
    BotContext* bot = Context("b2");
    auto avoid = [&] {
        IsNeedToAvoid scorer;
        scorer.score = 7;
        // Braces evaluate from left to right, so the flag is read after Score has written it. A
        // plain function call such as make_pair would leave that order open.
        return server->Run([&] { return std::pair{scorer.Score(*bot), bot->BotMovement->IsAvoiding}; });
    };
    EXPECT_EQ(avoid(), (std::pair{0.0F, false}));
    server->Run([&, s = spell] { s->BeforeCast.Invoke({.TargetPosition = {0, 0, 11}}); });
    EXPECT_EQ(avoid(), (std::pair{7.0F, true}));
    // The flag must be cleared by the evaluation that finds no danger; otherwise the bot would go
    // on avoiding a zone that has ended.
    server->Run([&, s = spell] { s->AfterCast.Invoke(); });
    EXPECT_EQ(avoid(), (std::pair{0.0F, false}));
}

// A graph that asks twice in each scoring answers from the dangers of that scoring: one that came or went since
// the last is seen.
TEST_F(DecisionScorerTest, IsNeedToAvoidInAGraphSeesTheDangersOfEachScoring) {
    auto [area, spell] = Make<AOEAvoidance>();
    (void)area;
    Place("b2", {0, 0, 10});
    BotContext* bot = Context("b2");
    Engine::AITypeRegistry types;
    // The graph's JSON names its scorers by type, so the types are registered before it is loaded.
    RegisterBotDecisions(types);
    Engine::AIGraphLibrary graphs;
    ASSERT_TRUE(graphs.AddFromJson(types, R"({"id": "5b1e7a20-3c41-4d8e-9a01-6f2d1c0000a1", "options": [
        {"name": "Stay"},
        {"name": "Dodge", "scorers": [{"type": "IsNeedToAvoid", "score": 7}]},
        {"name": "Also", "scorers": [{"type": "IsNeedToAvoid", "score": 5}]}]})",
                                   "Avoid.json"));
    const auto graph = graphs.Find(*Engine::ParseGraphId("5b1e7a20-3c41-4d8e-9a01-6f2d1c0000a1"));
    ASSERT_TRUE(graph);
    const auto instance = graph->Instantiate();
    // One instance serves the three evaluations, so an answer remembered from an earlier one would
    // pick the wrong option here.
    auto chosen = [&] { return server->Run([&] { return instance->Evaluate(*bot); }); };
    EXPECT_EQ(chosen(), 0);
    server->Run([&, s = spell] { s->BeforeCast.Invoke({.TargetPosition = {0, 0, 11}}); });
    // Dodge scores 7, Also 5 and Stay nothing, so index 1 wins; without danger the scores are
    // level and the first option is taken.
    EXPECT_EQ(chosen(), 1);
    EXPECT_TRUE(bot->BotMovement->IsAvoiding);
    server->Run([&, s = spell] { s->AfterCast.Invoke(); });
    EXPECT_EQ(chosen(), 0);
    EXPECT_FALSE(bot->BotMovement->IsAvoiding);
}

} // namespace
} // namespace VT::BotTest
