/*
 * Pairs each speed record type with its buff class. The buffs cast their record without a check,
 * so each pair must match the type used in that buff's constructor.
 */
#include "data/records/ModifierServerData.h"
#include "match/combat/BuffFabric.h"
#include "match/combat/buffs/BuffCatalogue.h"
#include "match/combat/buffs/SpeedBuffs.h"

namespace VT::Gameplay::Model::Modifiers::Experimental {

void RegisterSpeedBuffs() {
    namespace DC = DataContainers;
    BuffFabric::Register<DC::MoveSpeedBuffData, MoveSpeedBuff>();
    BuffFabric::Register<DC::NeedleMoveSpeedBuffData, NeedleMoveSpeedBuff>();
    BuffFabric::Register<DC::ChargeMoveSpeedBuffData, ChargeMoveSpeedBuff>();
}

} // namespace VT::Gameplay::Model::Modifiers::Experimental
