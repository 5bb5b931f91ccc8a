#pragma once

#include "data/profile/CardData.h"
#include "data/profile/ProfileData.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace VT::Requests {

// The card rules over the profile record, as the profile operations use them.
class CardRequestUtils {
public:
    // The owned card with the id; null when not owned.
    static const DataContainers::CardData* GetCard(const DataContainers::ProfileData& record, std::string_view cardId);
    // 0 for a card not owned.
    static std::int32_t GetCardLevel(const DataContainers::ProfileData& record, std::string_view cardId);
    static std::int32_t GetCardCount(const DataContainers::ProfileData& record, std::string_view cardId);
    // Adds copies of the card: an owned card's Count grows (held within the int range); otherwise a new card
    // with a new GUID, at level 0 and marked new, is appended. Gives the card, which lives in the record.
    static DataContainers::CardData& AddCard(DataContainers::ProfileData& record, std::string_view cardId,
                                             std::int32_t count);
    // Creates the card's per-chest counters when absent and pads them with zeros to at least index + 1.
    static void ResizeRandomCardsDropped(DataContainers::CardData& card, std::size_t index);
};

} // namespace VT::Requests
