/*
 * Tests how a carrier's attack receivers change an incoming hit: blocking, absorbing, reducing,
 * counting and retaliating. SetUp builds one modifier per behaviour, mostly by wrapping receiver
 * buffs in a composite through Receivers, and then begins the match. The tests apply modifiers by
 * name, send damage through Hit and compare what it returns, the damage that got through, with the
 * pools, the active modifiers and the health left.
 */
#include "match/combat/buffs/test/BuffsTestSupport.h"

#include "data/records/CardServerData.h"
#include "match/combat/DamageReciever.h"
#include "match/combat/buffs/AttackReceiverBuffs.h"

#include <gtest/gtest.h>

namespace VT::CombatTest {
namespace {

// The inner buffs' order matters to some tests: "armour" relies on its reducer standing before its
// absorber.
std::shared_ptr<DC::BuffData> Receivers(std::vector<std::shared_ptr<DC::BuffData>> inner) {
    return Buff<DC::AttackRecieverBuffData>([&](auto& d) { d.BuffList = std::move(inner); });
}
std::shared_ptr<DC::BuffData> Absorber(std::int32_t pool) {
    return Buff<DC::DamageAbsorberBuffData>([&](auto& d) { d.AbsorbDamageList = std::vector<std::int32_t>{pool}; });
}

struct AttackReceiverBuffsTest : BuffMatch {
    void SetUp() override {
        // The same two records serve twice: as the targets of "retaliate" and as entries of the
        // match's own records at the end of the list.
        auto onAttacker = ModifierRecord("marked", DC::StackMode::RESTART, {100}, {Probe("marked")});
        auto onCarrier = ModifierRecord("thorns", DC::StackMode::RESTART, {100}, {Probe("thorns")});
        records = {
            ModifierRecord("mirror", DC::StackMode::RESTART, {100},
                           {Receivers({Buff<DC::ReflectiveBuffData>(), Buff<DC::DamageBlockerBuffData>()})}),
            ModifierRecord("shield", DC::StackMode::RESTART, {100}, {Receivers({Absorber(40)})}),
            ModifierRecord("bigShield", DC::StackMode::RESTART, {100}, {Receivers({Absorber(100)})}),
            ModifierRecord("armour", DC::StackMode::RESTART, {100},
                           {Receivers({Buff<DC::DamageReducerBuffData>(
                                           [](auto& d) { d.DamageReductionList = std::vector<std::int32_t>{15}; }),
                                       Absorber(20)})}),
            ModifierRecord("counter", DC::StackMode::RESTART, {100},
                           {Receivers({Buff<DC::RemoveByAttackCountBuffData>(
                               [](auto& d) { d.HitCountList = std::vector<std::int32_t>{3}; })})}),
            ModifierRecord("retaliate", DC::StackMode::RESTART, {100},
                           {Receivers({Buff<DC::CallEffectOnAttackBuffData>([&](auto& d) {
                               d.Data = onAttacker;
                               d.ReceiverData = onCarrier;
                           })})}),
            ModifierRecord("empty", DC::StackMode::RESTART, {100}, {Receivers({Probe("notAReceiver")})}),
            ModifierRecord("rage", DC::StackMode::RESTART, {100},
                           {Buff<DC::DamageBuffData>([](auto& d) { d.DamageMultiplier = std::vector<float>{0.5F}; })}),
            ModifierRecord("rune", DC::StackMode::RESTART, {100}, {Buff<DC::EternalDamageBuffData>([](auto& d) {
                               d.DamageMultiplier = std::vector<float>{0.2F};
                           })}),
            onAttacker,
            onCarrier,
        };
        // The projectile test looks these cards up by name id, not by record id, which is why the
        // two are set to different strings.
        for (const char* name : {"CAST_NAME_FIREBALL", "CAST_NAME_HOOK", "CAST_NAME_NEEDLES"}) {
            auto card = std::make_shared<DC::WeaponCardServerData>();
            card->Id = std::string("card_") + name;
            card->SetNameId(name);
            otherRecords.push_back(card);
        }
        Begin();
    }
    // Reads the target's pools as the server holds them.
    std::vector<Gameplay::Model::AbsorberState> Pools() {
        return OnServer([&] { return Mods(target)->Absorbers(); });
    }
};

// The shield is applied first, yet the mirror takes the hit of 50 and the pool stays at 40, so
// weight decides and not the order of application. With the mirror gone, a hit of 30 leaves 40 -
// 30 = 10 in the pool and the health untouched.
TEST_F(AttackReceiverBuffsTest, TheHeaviestReceiverSeesTheHitFirstAndNothingLeftStopsTheChain) {
    Apply(target, "shield");
    Apply(target, "mirror");
    EXPECT_EQ(Hit(50), 0);
    ASSERT_EQ(Pools().size(), 1U);
    EXPECT_EQ(Pools()[0].AbsorbDamage, 40) << "the blocker swallowed it before the absorber";
    // Looks at the target's own client: both kinds sit inside a composite, and the carrier's
    // status there must still show them.
    EXPECT_TRUE(targetClient->Run([&] {
        return ModifiersOn(*targetClient, target->AsNetId())->Status.CheckAnd<Exp::IReflective, Exp::IDamageBlocker>();
    }));
    Remove(target, "mirror");
    EXPECT_EQ(Hit(30), 0);
    EXPECT_EQ(Pools()[0].AbsorbDamage, 10);
    EXPECT_EQ(Health(target), 1000);
}

// A hit of 50 on a pool of 40 lets 10 through and ends the shield. A hit of exactly 40 lets
// nothing through and leaves an active shield with an empty pool; the next 5 then pass in full and
// end it. Both paths finish without a shield, so the next case starts afresh.
TEST_F(AttackReceiverBuffsTest, AnEmptiedPoolPassesTheOverflowAndEndsTheModifier) {
    struct Case {
        std::int32_t Hit;
        std::int32_t Through;
        bool StillActive;
    };
    for (const Case& c : {Case{50, 10, false}, Case{40, 0, true}}) {
        Apply(target, "shield");
        EXPECT_EQ(Hit(c.Hit), c.Through) << "a hit of " << c.Hit;
        EXPECT_EQ(Active(target, "shield"), c.StillActive) << "a hit of " << c.Hit;
        if (c.StillActive) {
            EXPECT_EQ(Pools().at(0).AbsorbDamage, 0);
            EXPECT_EQ(Hit(5), 5) << "the next hit ends the empty pool";
            EXPECT_FALSE(Active(target, "shield"));
        }
        EXPECT_TRUE(Pools().empty());
    }
}

// The reduction is a flat amount: 30 - 15 leaves 15 for the pool of 20, which keeps 5. If the
// absorber came first, the same hit would overrun the pool.
TEST_F(AttackReceiverBuffsTest, AReducerBeforeAnAbsorberShrinksTheHitThePoolTakes) {
    Apply(target, "armour");
    EXPECT_EQ(Hit(30), 0);
    EXPECT_EQ(Pools().at(0).AbsorbDamage, 5);
    EXPECT_EQ(Health(target), 1000);
}

// The counter swallows the hits it meets, zone hits included, but only the other three use up its
// count of 3. The third is still swallowed although it ends the modifier, so the health is full
// until the last hit of 20 passes.
TEST_F(AttackReceiverBuffsTest, AHitCounterEndsOnTheThirdHitAndZoneHitsAreNeitherCountedNorReported) {
    RecordEvents(target);
    Apply(target, "counter");
    EXPECT_EQ(Hit(20, DamageReason::DamageZone), 0);
    // The steps give an event time to arrive, so that an empty list means none was sent.
    harness->Step(2);
    EXPECT_TRUE(events.empty()) << "no OnEnemyAttacked for a zone hit";
    EXPECT_EQ(Hit(20), 0);
    EXPECT_EQ(Hit(20), 0);
    EXPECT_TRUE(Active(target, "counter"));
    EXPECT_EQ(Hit(20), 0);
    EXPECT_FALSE(Active(target, "counter"));
    harness->Step(2);
    EXPECT_EQ(events, std::vector<std::string>(3, "counter:OnEnemyAttacked"));
    EXPECT_EQ(Health(target), 1000);
    EXPECT_EQ(Hit(20), 20);
}

// Reasons are flags: Modifier alone does not mark the attacker, while Weapon together with
// Modifier does. Two hits of 10 take the health from 1000 to 980.
TEST_F(AttackReceiverBuffsTest, ARetaliationMarksWeaponHittersOnly) {
    Apply(target, "retaliate");
    Hit(10, DamageReason::Modifier);
    EXPECT_FALSE(Active(attacker, "marked"));
    Hit(10, DamageReason::Weapon | DamageReason::Modifier);
    EXPECT_TRUE(Active(attacker, "marked"));
    EXPECT_TRUE(Active(target, "thorns"));
    EXPECT_EQ(Health(target), 980) << "the hits pass unchanged";
}

// The composite's one inner buff is a plain probe, so nothing in it can handle the hit.
TEST_F(AttackReceiverBuffsTest, ACompositeWithoutReceiversPassesHits) {
    Apply(target, "empty");
    EXPECT_EQ(Hit(10), 10);
}

// The boosts sit on the attacker, who is passed as the one granting the shield, not on the
// carrier. They multiply: adding them up would give 170 instead of 180.
TEST_F(AttackReceiverBuffsTest, AGrantersDamageAndRuneBuffsGrowTheShield) {
    Apply(attacker, "rage");
    Apply(attacker, "rune");
    Apply(target, "bigShield", attacker);
    EXPECT_EQ(Pools().at(0).MaxAbsorbDamage, 180) << "100 x 1.5 x 1.2 (no dead boost)";
    EXPECT_EQ(OnServer([&] { return Mods(target)->AbsorberSenderId(); }), attacker->AsNetId());
}

// A card must exist and also be of a flying kind to count as a projectile: the hook has a card and
// fails, the unknown name has none and fails too.
TEST_F(AttackReceiverBuffsTest, TheReceiverKnowsProjectilesByTheirCardsAndReceiversByWeight) {
    OnServer([&] {
        auto receiver = Mods(target)->MakeReceiver();
        const auto* cards = dynamic_cast<const Gameplay::Model::DamageReciever*>(receiver.get());
        ASSERT_NE(cards, nullptr);
        EXPECT_TRUE(cards->IsProjectile("CAST_NAME_FIREBALL")) << "a card flying in a direction";
        EXPECT_TRUE(cards->IsProjectile("CAST_NAME_NEEDLES"));
        EXPECT_FALSE(cards->IsProjectile("CAST_NAME_HOOK"));
        EXPECT_FALSE(cards->IsProjectile("CAST_NAME_UNKNOWN")) << "no such card";
    });
    Apply(target, "mirror");
    Apply(target, "shield");
    OnServer([&] {
        std::vector<std::pair<bool, bool>> kinds;
        for (auto* receiver : Mods(target)->BuffContainer.GetList<Exp::IAttackReciever>()) {
            kinds.emplace_back(Gameplay::Model::DamageReciever::IsHeavy(*receiver),
                               Gameplay::Model::DamageReciever::IsMedium(*receiver));
        }
        // The mirror comes first as heavy; the shield, with weight 0, is neither heavy nor medium.
        EXPECT_EQ(kinds, (std::vector<std::pair<bool, bool>>{{true, false}, {false, false}})) << "weights 101 and 0";
    });
}

} // namespace
} // namespace VT::CombatTest
