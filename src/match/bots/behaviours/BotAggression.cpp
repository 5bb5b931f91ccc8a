#include "match/bots/behaviours/BotAggression.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/reflect/TypeBuilder.h"
#include "match/bots/behaviours/BotSession.h"
#include "match/bots/behaviours/BotsDataHolder.h"

namespace VT {

Engine::PerWorld<std::int32_t> BotAggression::_aggressionIndexer =
    ResetUtility::Register<BotAggression, std::int32_t>("AggressionIndexer");

VT_DESCRIBE(BotAggression) {
    t.Field<&BotAggression::_aggressionIndexer>("AggressionIndexer").Private();
}

std::int32_t BotAggression::AggressionIndex() {
    if (_aggressionIndex == -1) {
        _aggressionIndex = (*_aggressionIndexer)++;
        if (*_aggressionIndexer >= BotSession::GetBotsCount()) {
            *_aggressionIndexer = 0;
        }
    }
    return _aggressionIndex;
}

float BotAggression::GetInitialAggression() {
    BotsDataHolder* holder = BotsDataHolder::Instance();
    if (!holder || !BotSession::Exists()) {
        return 0;
    }
    return holder->GetBotAggression(BotSession::LocalGameModeType(), BotSession::GetBotsCount(), AggressionIndex());
}

} // namespace VT
