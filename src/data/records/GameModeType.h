#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace VT {

// The mode numbers of matches, matchmaking and screens.
struct GameModeType {
    static constexpr std::int32_t Deathmatch = 0;
    static constexpr std::int32_t Team = 1;
    static constexpr std::int32_t LocalTutorial = 2;
    static constexpr std::int32_t Training = 3;
    static constexpr std::int32_t RemoteTutorial_Tier1 = 4;
    static constexpr std::int32_t RemoteTutorial_Tier2 = 5;
    static constexpr std::int32_t RemoteTutorial_Tier3 = 6;
    static constexpr std::int32_t Duel = 7;
    static constexpr std::int32_t DuelPvE = 8;
    static constexpr std::int32_t DuelPvEFast = 9;
    static constexpr std::int32_t DuelMaster = 10;

    static constexpr bool IsDuel(std::int32_t mode) { return mode >= Duel && mode <= DuelMaster; }
    static constexpr bool IsTeamBattle(std::int32_t mode) { return mode == Team; }
    // The mode of a backend name (exact, case-sensitive); Deathmatch for any other text.
    static std::int32_t FromServices(std::string_view name);
    // The backend name of a mode; "FFA" for 0, 2, 3 and every value outside 1 to 10.
    static std::string ToServices(std::int32_t mode);
};

} // namespace VT
