#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace VT::Detail {

// The objective switches of a game mode's configuration, which the runes, the magic boxes and the airdrops
// read; the game-mode records stay out of their headers.

struct MagicBoxSettings {
    float CaptureRadius = 3;
    float CaptureDuration = 10;
    // (Min, Max) seconds of each box's delay, in order.
    std::vector<std::pair<std::int32_t, std::int32_t>> SpawnTime;
};

// False only when the game-mode data exists and the mode's config turns runes off.
bool RunesEnabled(std::int32_t mode);
// The mode's magic-box settings when its config exists and enables boxes.
std::optional<MagicBoxSettings> EnabledMagicBoxes(std::int32_t mode);
// True when the game-mode data exists and the mode's config switches airdrops on.
bool AirdropsEnabled(std::int32_t mode);

// The trophy road's league of a rating; 0 without trophy road data.
std::int32_t LeagueIndex(std::int32_t rating);

} // namespace VT::Detail
