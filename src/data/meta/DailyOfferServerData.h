#pragma once

// The daily-offer balance: slots by league, slot values by league stage, card and chest prices, and the
// parameters of the gift and special-gift choices.

#include "data/profile/DailyOfferData.h"
#include "data/profile/RecordView.h"
#include "data/profile/StoreBundleData.h"
#include "data/records/CardServerData.h"
#include "engine/json/DataAsset.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT::DataContainers {

class DailyOfferSlotCountData {
    VT_REFLECTABLE(DailyOfferSlotCountData);

public:
    // A league number, and the daily offer slots from that league on.
    std::int32_t League = 0;
    std::int32_t OfferCount = 0;
};

class OfferingData {
    VT_REFLECTABLE(OfferingData);

public:
    // The offer's value, an amount of gold.
    std::int32_t Count = 0;
    PriceType Price = PriceType::Gem;
};

class CardPrice {
    VT_REFLECTABLE(CardPrice);

public:
    CardRarity Rarity = CardRarity::Common;
    // Gold for one card of that rarity.
    std::int32_t Price = 0;
};

class DailyOfferTomePrices {
    VT_REFLECTABLE(DailyOfferTomePrices);

public:
    // A chest type.
    std::string TomeId;
    NullableList<DataContainers::Price> Price;
};

class DailyOfferServerData : public Engine::DataAsset {
    VT_REFLECTABLE(DailyOfferServerData);

public:
    std::string GUID;
    // Slots by the highest league reached.
    NullableList<DailyOfferSlotCountData> OfferCountByLeague;
    // The value of slot 0 to 5, by global league stage.
    NullableList<OfferingData> Offering1;
    NullableList<OfferingData> Offering2;
    NullableList<OfferingData> Offering3;
    NullableList<OfferingData> Offering4;
    NullableList<OfferingData> Offering5;
    NullableList<OfferingData> Offering6;
    NullableList<float> CardRarityFictitious;
    float CardSigma = 0;
    NullableList<DataContainers::CardPrice> CardPrices;
    NullableList<float> CardRarityWeight;
    // The gift bundles daily offers can hold.
    std::vector<std::shared_ptr<StoreBundleData>> GiftsStoreItemDataList;
    float GiftSigma = 0;
    float GiftFictitious = 0;
    // A gift comes once in this many days.
    std::int32_t GiftFrequency = 0;
    NullableList<std::string> SpecialGiftIds;
    NullableList<DailyOfferTomePrices> TomePrices;
    // The prices of every other special daily offer item.
    NullableList<DataContainers::Price> LegendaryCardPrice;
    float SpecialGiftsSigma = 0;
    float SpecialGiftsFictitious = 0;
    std::int32_t SpecialGiftFrequency = 0;
    // The lowest league number that receives special gifts.
    std::int32_t SpecialGiftCanBeTakenByLeague = 0;

    // The value of slot 0 to 5 at the global stage (the last entry past the end); 0 for other slots.
    std::int32_t GetOfferingPrice(std::int32_t offeringId, std::int32_t globalStageId) const;
    // Gold for one card of the rarity; 0 when none is listed.
    std::int32_t GetCardPrice(CardRarity cardRarity) const;
    // Above the last listed league its count; otherwise the count of the league listed exactly, 0 when it
    // is not listed.
    std::int32_t GetOfferCount(std::int32_t maxAchievedLeagueData) const;
    // Slot 0 Rare, slots 1 to 3 Epic, every other slot Legendary (card rarity numbers).
    static std::int32_t GetMaxRarityForSlot(std::int32_t slotId);
    // The price of a special daily offer item (a chest type's listed prices, else the special item
    // prices): the gold price when the player can pay it, else the gem price when the player can pay that,
    // else the gold price. A list with only one of the two gives that one; nothing (logged) without prices.
    static std::optional<DataContainers::Price> GetPrice(std::string_view itemId, std::int32_t playerGold,
                                                         std::int32_t playerGem);
};

} // namespace VT::DataContainers
