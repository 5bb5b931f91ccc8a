#pragma once

#include "core/util/WeightedCentile.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace VT::Gameplay::Model {

// How one match felt on the player's device, kept as "MatchData/" + match id while the match runs and read
// back by the menu's match report processing, which sends it on and deletes it.
struct GameplayFinishReport {
    VT_REFLECTABLE(GameplayFinishReport);

    static constexpr std::string_view TeamBattleType = "teambattle";
    static constexpr std::string_view DuelType = "duel";
    static constexpr std::string_view FreeForAllType = "ffa";

    std::optional<std::string> MatchId;
    std::optional<std::string> MatchType;
    std::optional<std::string> MapId;
    std::int32_t PacketLossSum = 0;
    std::int32_t NetworkTicks = 0;
    std::int32_t PacketLossMax = 0;
    WeightedCentileInt LinkRTT;
    WeightedCentileInt EchoRTT;
    WeightedCentileInt FPS;
    std::int32_t Reconnects = 0;
    std::string ExitType = "abandon";

    // "teambattle" for the team mode, "duel" for the duel modes, "ffa" for every other.
    static std::string MatchTypeOf(std::int32_t gameModeType);
    // One second's network figures: the tick and the loss always count; a round trip only once measured
    // (above 0 ms).
    void AddNetworkSample(std::int32_t linkRoundTrip, std::int32_t echoRoundTrip, std::int32_t packetLoss);
};

} // namespace VT::Gameplay::Model
