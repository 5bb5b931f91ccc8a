#pragma once

#include <cstdint>
#include <memory>

namespace VT::DataContainers {
class MagicBoxPointData;
}

namespace VT::Detail {

// The objective switches of a game mode's configuration, read apart from the match's own mode numbering
// (the data's GameModeType and the session's share a name).
// False only when the game-mode data exists and the mode's config turns runes off.
bool RunesEnabled(std::int32_t mode);
// The mode's magic-box data when its config exists and enables boxes; null otherwise.
std::shared_ptr<DataContainers::MagicBoxPointData> EnabledMagicBoxes(std::int32_t mode);
// True when the game-mode data exists and the mode's config switches airdrops on.
bool AirdropsEnabled(std::int32_t mode);

} // namespace VT::Detail
