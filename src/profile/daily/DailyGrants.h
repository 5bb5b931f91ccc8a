#pragma once

// Grants of the quest and gift rewards, logged for the analytics with the window "quest".

#include "data/profile/DailyOfferData.h"
#include "data/profile/ProfileData.h"

#include <cstdint>
#include <string>

namespace VT::Requests {

class DailyGrants {
public:
    static constexpr const char* WINDOW = "quest";

    // Gold for Gold, gems for Gem; any other price type grants nothing.
    static void GrantCurrency(DataContainers::ProfileData& rod, DataContainers::PriceType type, std::int32_t amount,
                              const std::string& value);
    // Adds copies of the card, or a new card at level 0. A card the game data lacks grants nothing (logged).
    static void GrantCard(DataContainers::ProfileData& rod, const std::string& cardId, std::int32_t amount,
                          const std::string& value);
    static void GrantQuestPoints(DataContainers::ProfileData& rod, std::int32_t amount, const std::string& value);
};

} // namespace VT::Requests
