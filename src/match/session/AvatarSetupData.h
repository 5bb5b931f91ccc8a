#pragma once

// The game data the avatar creation reads, apart from the match's mode numbering (the data's own numbering
// of the same name comes with these records and cannot share a translation unit with it).

#include "data/records/CardServerData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace VT {

class PlayerAIController;

namespace AvatarSetupData {
// The built-in bot nicknames, in order; empty without the record.
std::vector<std::string> BotNicknames();
// The positions, in the full avatar list, of the portraits marked default.
std::vector<std::int32_t> DefaultAvatarIndices();
// The rarity of the card's record; none without one.
std::optional<DataContainers::CardRarity> CardRarity(const std::string& cardId);
// The trophy road's league and stage of a rating; 0 and 0 without the road.
std::int32_t LeagueId(std::int32_t rating);
std::int32_t StageId(std::int32_t rating);
// The extra card levels of the bot's difficulty setting; 0 without one.
std::int32_t CardsAdditionalLevels(const PlayerAIController& controller);
} // namespace AvatarSetupData

} // namespace VT
