/*
 * Pairs a getter-only interface with the record that implements it, so that readers depend on the
 * getters while the JSON reader fills the public fields.
 */
#pragma once

// A player's matchmaking statistics.

#include "data/profile/RecordView.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <string>

namespace VT {

class IMatchmakingPlayerStatsData {
public:
    virtual ~IMatchmakingPlayerStatsData() = default;
    VT_VIEW(std::int32_t, FFAWins);
    VT_VIEW(std::int32_t, TeamWins);
    VT_VIEW(std::int32_t, DuelWins);
    VT_VIEW(std::int32_t, TotalKills);
    VT_VIEW(const std::string&, FavouriteSpellId);
    VT_VIEW(const std::string&, PlayerId);
};

// A player's matchmaking statistics (GET "/match/v1/stats/{0}").
class MatchmakingPlayerStatsData : public IMatchmakingPlayerStatsData {
    VT_REFLECTABLE(MatchmakingPlayerStatsData);

public:
    // The counters start at zero, so a record that was not filled reads as no wins and no kills.
    std::int32_t FFAWins = 0;
    std::int32_t TeamWins = 0;
    std::int32_t DuelWins = 0;
    std::int32_t TotalKills = 0;
    std::string FavouriteSpellId;
    std::string PlayerId;

    // The macros go by field name, so a renamed field must change here, in VT_VIEW and in its
    // VT_FIELD line.
    VT_VIEW_OF(FFAWins)
    VT_VIEW_OF(TeamWins)
    VT_VIEW_OF(DuelWins)
    VT_VIEW_OF(TotalKills)
    VT_VIEW_OF(FavouriteSpellId)
    VT_VIEW_OF(PlayerId)
};

} // namespace VT
