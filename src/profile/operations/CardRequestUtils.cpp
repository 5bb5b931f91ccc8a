/*
 * Looks up and changes the cards held in a profile record. GetCard is the shared linear search
 * behind the level and count getters, while AddCard does its own scan because it needs a card it
 * can write to. Nothing is cached, so each call sees the record as it stands.
 */
#include "profile/operations/CardRequestUtils.h"

#include "core/util/CommonExtensions.h"
#include "engine/math/Uuid.h"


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

DataContainers::CardData& CardRequestUtils::AddCard(DataContainers::ProfileData& record, std::string_view cardId,
                                                    std::int32_t count) {
    // An absent list is created here, so the record has a card list after the call.
    auto& cards = record.CardsIds ? *record.CardsIds : record.CardsIds.emplace();
    for (auto& card : cards) {
        if (card.Id == cardId) {
            // The sum is made in 64 bits because a 32-bit overflow would be undefined. With Count
            // 2147483647 and count 1 it reaches 2147483648, which is then held at 2147483647.
            const std::int64_t sum = static_cast<std::int64_t>(card.Count) + count;
            card.Count = CommonExtensions::SaturateToInt32(sum);
            return card;
        }
    }
    // The reference points into the vector, so a later append can invalidate it.
    DataContainers::CardData& card = cards.emplace_back();
    card.GUID = Engine::Uuid::NewV4().ToString();
    card.Id = std::string(cardId);
    card.Count = count;
    card.Level = 0;
    card.IsNew = true;
    return card;
}

void CardRequestUtils::ResizeRandomCardsDropped(DataContainers::CardData& card, std::size_t index) {
    if (!card.RandomCardsDropped) {
        card.RandomCardsDropped.emplace();
    }
    // The list only grows. With index 2 and one counter stored, it becomes three long and the
    // first value is kept.
    if (card.RandomCardsDropped->size() < index + 1) {
        card.RandomCardsDropped->resize(index + 1, 0);
    }
}

} // namespace VT::Requests
