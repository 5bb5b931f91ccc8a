#pragma once

// Grants of the quest and gift rewards, logged for the analytics with the window "quest".

#include "data/profile/DailyOfferData.h"
#include "data/profile/ProfileData.h"
#include "data/records/CardServerData.h"

#include <memory>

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
    // A card of the rarity the player can get (not hidden, not coming soon, unlocked by the best league
    // reached), the cards held least of likelier; null when there is none.
    static std::shared_ptr<DataContainers::CardServerData> ObtainableCard(const DataContainers::ProfileData& rod,
                                                                          DataContainers::CardRarity rarity);
    // The profile's global league stage, the index of the amount tables.
    static std::int32_t GlobalStage(const DataContainers::ProfileData& rod);
    static void GrantQuestPoints(DataContainers::ProfileData& rod, std::int32_t amount, const std::string& value);
};

} // namespace VT::Requests
