/*
 * Ties the record types of the control group to the buff classes that the factory builds for them,
 * once per process.
 */
#include "match/combat/buffs/BuffCatalogue.h"

#include "data/records/ModifierServerData.h"
#include "match/combat/BuffFabric.h"
#include "match/combat/buffs/ControlBuffs.h"

#include <mutex>

namespace VT::Gameplay::Model::Modifiers::Experimental {

namespace DC = DataContainers;

void RegisterControlBuffs() {
    static std::once_flag once;
    // Concurrent first callers wait here until the rows are in, so they can count on them after
    // returning.
    std::call_once(once, [] {
        // The first type is the record, the second the buff. PushBuff, FearBuff and
        // MovementTauntBuff cast their record without a check, so a mismatched pair would make
        // them read the wrong type.
        BuffFabric::Register<DC::StunBuffData, StunBuff>();
        BuffFabric::Register<DC::RootBuffData, RootBuff>();
        BuffFabric::Register<DC::SilenceBuffData, SilenceBuff>();
        BuffFabric::Register<DC::BlockControlBuffData, BlockControlBuff>();
        BuffFabric::Register<DC::BlockMeleeBuffData, BlockMeleeBuff>();
        BuffFabric::Register<DC::CastBreakerBuffData, CastBreakerBuff>();
        BuffFabric::Register<DC::AstralBuffData, AstralBuff>();
        BuffFabric::Register<DC::PushBuffData, PushBuff>();
        BuffFabric::Register<DC::PhysicLockerBuffData, PhysicLockerBuff>();
        BuffFabric::Register<DC::FearBuffData, FearBuff>();
        BuffFabric::Register<DC::MovementTauntBuffData, MovementTauntBuff>();
    });
}

} // namespace VT::Gameplay::Model::Modifiers::Experimental
