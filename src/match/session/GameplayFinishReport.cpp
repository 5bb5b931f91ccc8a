#include "match/session/GameplayFinishReport.h"

#include "data/records/GameModeType.h"
#include "engine/reflect/TypeBuilder.h"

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

} // namespace VT::Gameplay::Model
