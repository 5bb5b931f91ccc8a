/*
 * Checks that the buff factory turns control, removal and aura data records into the matching
 * runtime buff classes. A table pairs a maker of a default data record with the type expected for
 * it. One test walks the table on the server of a running hand match, builds each buff against a
 * real modifier and compares dynamic types. It builds the buffs but never activates them.
 */
#include "BuffMatch.h"

#include "match/combat/BuffFabric.h"
#include "match/combat/Modifier.h"
#include "match/combat/buffs/AuraBuffs.h"
#include "match/combat/buffs/ControlBuffs.h"
#include "match/combat/buffs/RemovalBuffs.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeindex>

namespace VT::BuffTest {
namespace {

struct BuffRows : BuffMatch {
    // A record with no buffs gives the factory a modifier to build for. It is added here because
    // SetUp, which starts the match, runs after the constructor.
    BuffRows() { records.push_back(Record("host", {})); }
    void SetUp() override { StartHand(); }
};

// The cast gives the lambdas of all rows one return type, and typeid takes Expected itself, so the
// table needs no buff objects.
template <class Data, class Expected> std::pair<std::function<std::shared_ptr<DC::BuffData>()>, std::type_index> Row() {
    return {[] { return std::static_pointer_cast<DC::BuffData>(std::make_shared<Data>()); }, typeid(Expected)};
}

TEST_F(BuffRows, EachControlRemovalAndAuraRecordBuildsItsBuff) {
    namespace E = Exp;
    const std::vector<std::pair<std::function<std::shared_ptr<DC::BuffData>()>, std::type_index>> rows = {
        Row<DC::StunBuffData, E::StunBuff>(),
        Row<DC::RootBuffData, E::RootBuff>(),
        Row<DC::SilenceBuffData, E::SilenceBuff>(),
        Row<DC::BlockControlBuffData, E::BlockControlBuff>(),
        Row<DC::BlockMeleeBuffData, E::BlockMeleeBuff>(),
        Row<DC::CastBreakerBuffData, E::CastBreakerBuff>(),
        Row<DC::AstralBuffData, E::AstralBuff>(),
        Row<DC::PushBuffData, E::PushBuff>(),
        Row<DC::PhysicLockerBuffData, E::PhysicLockerBuff>(),
        Row<DC::FearBuffData, E::FearBuff>(),
        Row<DC::MovementTauntBuffData, E::MovementTauntBuff>(),
        Row<DC::RemoveModifierData, E::RemoveModifier>(),
        Row<DC::RemoveOnAbilityAttackBuffData, E::RemoveOnAbilityAttackBuff>(),
        Row<DC::RemoveOnAbilityCastBuffData, E::RemoveOnAbilityCastBuff>(),
        Row<DC::RemoveOnMeleeAttackBuffData, E::RemoveOnMeleeAttackBuff>(),
        Row<DC::RemoveOnPlayerAttackBuffData, E::RemoveOnPlayerAttackBuff>(),
        Row<DC::RemoveOnTakeDamageBuffData, E::RemoveOnTakeDamageBuff>(),
        Row<DC::ResetModifierDurationOnMeleeAttackData, E::ResetModifierDurationOnMeleeAttack>(),
        Row<DC::CallModifierOnFinishBuffData, E::CallModifierOnFinishBuff>(),
        Row<DC::PurgeBuffData, E::PurgeBuff>(),
        Row<DC::AuraBuffData, E::AuraBuff>(),
    };
    ModifiersBehaviour* modifiers = Modifiers(*server, u1);
    OnServer([&] {
        E::Modifier* host = modifiers->GetById("host");
        for (const auto& [make, expected] : rows) {
            E::BuffBuildResult built = E::BuffFabric::Create({host, make(), nullptr});
            // A failed ASSERT returns from the lambda alone: it skips the remaining rows and the
            // collision check, and keeps a null buff from being dereferenced below.
            ASSERT_TRUE(built.Buff) << built.Error;
            EXPECT_EQ(std::type_index(typeid(*built.Buff)), expected) << expected.name();
        }
        // This record wraps another buff's record, which Row has no way to fill in, so it is made
        // by hand.
        auto collision = std::make_shared<DC::InvokeOnCollisionData>();
        collision->BuffData = std::make_shared<DC::StunBuffData>();
        E::BuffBuildResult built = E::BuffFabric::Create({host, collision, nullptr});
        ASSERT_TRUE(built.Buff) << built.Error;
        EXPECT_EQ(std::type_index(typeid(*built.Buff)), std::type_index(typeid(E::InvokeOnCollision)));
    });
}

} // namespace
} // namespace VT::BuffTest
