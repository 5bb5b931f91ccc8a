#include "profile/operations/CardRequestUtils.h"

namespace VT::Requests {

const DataContainers::CardData* CardRequestUtils::GetCard(const DataContainers::ProfileData& record,
                                                          std::string_view cardId) {
    if (!record.CardsIds) {
        return nullptr;
    }
    for (const auto& card : *record.CardsIds) {
        if (card.Id == cardId) {
            return &card;
        }
    }
    return nullptr;
}

std::int32_t CardRequestUtils::GetCardLevel(const DataContainers::ProfileData& record, std::string_view cardId) {
    const DataContainers::CardData* card = GetCard(record, cardId);
    return card ? card->Level : 0;
}

std::int32_t CardRequestUtils::GetCardCount(const DataContainers::ProfileData& record, std::string_view cardId) {
    const DataContainers::CardData* card = GetCard(record, cardId);
    return card ? card->Count : 0;
}

void CardRequestUtils::ResizeRandomCardsDropped(DataContainers::CardData& card, std::size_t index) {
    if (!card.RandomCardsDropped) {
        card.RandomCardsDropped.emplace();
    }
    if (card.RandomCardsDropped->size() < index + 1) {
        card.RandomCardsDropped->resize(index + 1, 0);
    }
}

} // namespace VT::Requests
