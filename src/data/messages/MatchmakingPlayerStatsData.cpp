/*
 * Binds the statistics record's fields to their JSON keys; FavouriteSpellId is filled from
 * "bestSpell", a key that shares no name with it.
 */
#include "data/messages/MatchmakingPlayerStatsData.h"

#include "engine/reflect/TypeBuilder.h"

namespace VT {

VT_DESCRIBE(MatchmakingPlayerStatsData) {
    VT_FIELD(FFAWins).JsonName("ffaWins");
    VT_FIELD(TeamWins).JsonName("teamWins");
    VT_FIELD(DuelWins).JsonName("duelWins");
    VT_FIELD(TotalKills).JsonName("totalKills");
    VT_FIELD(FavouriteSpellId).JsonName("bestSpell");
    VT_FIELD(PlayerId).JsonName("playerId");
}

} // namespace VT
