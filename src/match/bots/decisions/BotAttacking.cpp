#include "match/bots/decisions/BotAttacking.h"

#include "data/records/BotRecords.h"
#include "engine/reflect/TypeBuilder.h"

namespace VT {

VT_DESCRIBE(BotAttacking) {}

float BotAttacking::CastRadius() const {
    return _data ? _data->DefaultCastRadius : DataContainers::AI::BotAttackingData{}.DefaultCastRadius;
}

} // namespace VT
