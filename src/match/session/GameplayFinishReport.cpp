/*
 * Describes the report's fields for reflection and fills two parts of it: the match type text and
 * the running network figures. Loss is kept as a sum, a count and a maximum, so no sample list is
 * stored and a mean can still be had.
 */
#include "match/session/GameplayFinishReport.h"

#include "data/records/GameModeType.h"
#include "engine/reflect/TypeBuilder.h"

#include <algorithm>

namespace VT::Gameplay::Model {

VT_DESCRIBE(GameplayFinishReport) {
    VT_FIELD(MatchId);
    VT_FIELD(MatchType);
    VT_FIELD(MapId);
    VT_FIELD(PacketLossSum);
    VT_FIELD(NetworkTicks);
    VT_FIELD(PacketLossMax);
    VT_FIELD(LinkRTT);
    VT_FIELD(EchoRTT);
    VT_FIELD(FPS);
    VT_FIELD(Reconnects);
    VT_FIELD(ExitType);
}

std::string GameplayFinishReport::MatchTypeOf(std::int32_t gameModeType) {
    if (GameModeType::IsTeamBattle(gameModeType)) {
        return std::string(TeamBattleType);
    }
    if (GameModeType::IsDuel(gameModeType)) {
        return std::string(DuelType);
    }
    return std::string(FreeForAllType);
}

void GameplayFinishReport::AddNetworkSample(std::int32_t linkRoundTrip, std::int32_t echoRoundTrip,
                                            std::int32_t packetLoss) {
    // Losses of 2, 0 and 4 leave NetworkTicks 3, PacketLossSum 6 and PacketLossMax 4. The count is
    // 0 before the first sample, so a mean needs that case checked.
    ++NetworkTicks;
    PacketLossSum += packetLoss;
    PacketLossMax = std::max(PacketLossMax, packetLoss);
    if (linkRoundTrip > 0) {
        LinkRTT.Increment(linkRoundTrip, 1);
    }
    if (echoRoundTrip > 0) {
        EchoRTT.Increment(echoRoundTrip, 1);
    }
}

} // namespace VT::Gameplay::Model
