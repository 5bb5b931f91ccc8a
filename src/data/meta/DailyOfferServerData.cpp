/*
 * Describes the daily-offer balance for reflection and answers questions about slot counts, slot
 * values and prices. The instance methods read the lists of the object they are called on, and
 * mostly answer 0 when nothing fits. GetPrice is static: it fetches the balance from the meta
 * registry itself, picks one price list by the kind of item, then chooses between gold and gems by
 * what the player holds.
 */
#include "data/meta/DailyOfferServerData.h"

#include "core/util/KLogger.h"
#include "data/json/DataAssets.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/LevelLists.h"
#include "data/meta/MetaRegistryData.h"
#include "data/registry/RegistryData.h"
#include "engine/reflect/TypeBuilder.h"

namespace VT::DataContainers {

VT_DESCRIBE(DailyOfferSlotCountData) {
    VT_FIELD(League);
    VT_FIELD(OfferCount);
}

VT_DESCRIBE(OfferingData) {
    VT_FIELD(Count);
    VT_FIELD(Price);
}

VT_DESCRIBE(CardPrice) {
    VT_FIELD(Rarity);
    VT_FIELD(Price);
}

VT_DESCRIBE(DailyOfferTomePrices) {
    VT_FIELD(TomeId);
    VT_FIELD(Price);
}

VT_DESCRIBE(DailyOfferServerData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(GUID);
    VT_FIELD(OfferCountByLeague);
    VT_FIELD(Offering1);
    VT_FIELD(Offering2);
    VT_FIELD(Offering3);
    VT_FIELD(Offering4);
    VT_FIELD(Offering5);
    VT_FIELD(Offering6);
    VT_FIELD(CardRarityFictitious);
    VT_FIELD(CardSigma);
    VT_FIELD(CardPrices);
    VT_FIELD(CardRarityWeight);
    VT_FIELD(GiftsStoreItemDataList);
    VT_FIELD(GiftSigma);
    VT_FIELD(GiftFictitious);
    VT_FIELD(GiftFrequency);
    VT_FIELD(SpecialGiftIds);
    VT_FIELD(TomePrices);
    VT_FIELD(LegendaryCardPrice);
    VT_FIELD(SpecialGiftsSigma);
    VT_FIELD(SpecialGiftsFictitious);
    VT_FIELD(SpecialGiftFrequency);
    VT_FIELD(SpecialGiftCanBeTakenByLeague);
}
VT_DATA_ASSET(DailyOfferServerData);

std::int32_t DailyOfferServerData::GetOfferingPrice(std::int32_t offeringId, std::int32_t globalStageId) const {
    // Pointers, so no list is copied. Slot numbers start at 0 and field names at 1: offeringId 2
    // reads Offering3. The range test has to come before the array is indexed.
    const NullableList<OfferingData>* lists[] = {&Offering1, &Offering2, &Offering3,
                                                 &Offering4, &Offering5, &Offering6};
    if (offeringId < 0 || offeringId > 5) {
        return 0;
    }
    return Detail::ClampedAt(*lists[offeringId], globalStageId).Count;
}

// The first entry for a rarity wins. A result of 0 can mean either an unlisted rarity or a listed
// price of 0.
std::int32_t DailyOfferServerData::GetCardPrice(CardRarity cardRarity) const {
    if (CardPrices) {
        for (const auto& price : *CardPrices) {
            if (price.Rarity == cardRarity) {
                return price.Price;
            }
        }
    }
    return 0;
}

std::int32_t DailyOfferServerData::GetOfferCount(std::int32_t maxAchievedLeagueData) const {
    if (Detail::CountOf(OfferCountByLeague) == 0) {
        return 0;
    }
    // The last entry must carry the highest league for this test to hold. With leagues 1, 2 and 3
    // listed, a player at 5 gets the count of league 3, while a player at 3 goes on to the exact
    // search. The empty check above is what makes back() valid.
    if (OfferCountByLeague->back().League < maxAchievedLeagueData) {
        return OfferCountByLeague->back().OfferCount;
    }
    for (const auto& entry : *OfferCountByLeague) {
        if (entry.League == maxAchievedLeagueData) {
            return entry.OfferCount;
        }
    }
    return 0;
}

// Negative slot numbers also end up at the last return, 3.
std::int32_t DailyOfferServerData::GetMaxRarityForSlot(std::int32_t slotId) {
    if (slotId == 0) {
        return 1;
    }
    if (slotId >= 1 && slotId <= 3) {
        return 2;
    }
    return 3;
}

std::optional<Price> DailyOfferServerData::GetPrice(std::string_view itemId, std::int32_t playerGold,
                                                    std::int32_t playerGem) {
    // Gives prices a list to point at in every case, so the loop below needs no null check.
    static const std::vector<DataContainers::Price> none;
    const std::vector<DataContainers::Price>* prices = &none;
    auto balance = MetaRegistryData::DailyOfferServerData();
    if (balance) {
        auto item = RegistryData::GetDataById<Identified>(itemId);
        // A null item fails this cast as well and takes the special item prices. A chest never
        // does: if it has no entry in TomePrices, its list stays empty and the call ends in the
        // logged failure.
        if (auto chest = std::dynamic_pointer_cast<ChestServerData>(item)) {
            if (balance->TomePrices) {
                for (const auto& tome : *balance->TomePrices) {
                    if (tome.TomeId == chest->Id) {
                        prices = tome.Price ? &*tome.Price : &none;
                        break;
                    }
                }
            }
        } else if (balance->LegendaryCardPrice) {
            prices = &*balance->LegendaryCardPrice;
        }
    }
    const DataContainers::Price* gold = nullptr;
    const DataContainers::Price* gem = nullptr;
    for (const auto& price : *prices) {
        // The first price of each currency counts; later ones of the same type are ignored.
        if (!gold && price.Type == PriceType::Gold) {
            gold = &price;
        }
        if (!gem && price.Type == PriceType::Gem) {
            gem = &price;
        }
    }
    if (!gold && !gem) {
        KLogger::LogError("[DailyOfferServerData] No gold or gem price for \"" + std::string(itemId) + "\".");
        return std::nullopt;
    }
    if (!gold || !gem) {
        return gold ? *gold : *gem;
    }
    // A price the player can pay: gold first, then gems.
    if (playerGold >= gold->Count) {
        return *gold;
    }
    if (playerGem >= gem->Count) {
        return *gem;
    }
    return *gold;
}

} // namespace VT::DataContainers
