#pragma once

// The team battle's respawn settings from the game-mode data, read apart from the match's mode numbering
// (the data's own numbering of the same name cannot share a translation unit with it).

#include <cstdint>
#include <optional>

namespace VT {

struct TeamRespawnConfig {
    std::int32_t LifeCount = 1;
    float RespawnTime = 0;
    float ProtectionTime = 0;
};

// None without game-mode data; the data's default config for a type it does not list.
std::optional<TeamRespawnConfig> ReadTeamRespawnConfig(std::int32_t gameModeType);

} // namespace VT
