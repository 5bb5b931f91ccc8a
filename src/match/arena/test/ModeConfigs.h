#pragma once

// The game-mode data of a test match, made apart from the match's headers (the data's mode numbering and the
// session's share a name).

#include "match/arena/detail/ObjectiveConfig.h"

#include <cstdint>
#include <optional>

namespace VT::ArenaTest {

// Registers game-mode data whose only config is the mode's, with these objective switches.
void PutModeConfig(std::int32_t mode, bool runes, bool airdrops, const std::optional<Detail::MagicBoxSettings>& boxes);
void RemoveModeConfigs();

} // namespace VT::ArenaTest
