#pragma once

// The daily and special offers the profile document keeps, and the price pair.

#include "data/profile/RecordView.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace VT::DataContainers {

enum class DailyOfferType : std::int32_t { Card = 0, Gift = 1, Special = 2, Customization = 3 };
VT_ENUM(DailyOfferType, Card, Gift, Special, Customization);

enum class PriceType : std::int32_t { Gem = 0, Gold = 1, USD = 2, FREE = 3, QuestPoint = 4 };
VT_ENUM(PriceType, Gem, Gold, USD, FREE, QuestPoint);

// A price: the currency and the amount in it.
class Price {
    VT_REFLECTABLE(Price);

public:
    PriceType Type = PriceType::Gem;
    std::int32_t Count = 0;
};

class IDailyOfferData {
public:
    virtual ~IDailyOfferData() = default;
    VT_VIEW(const std::string&, GUID);
    VT_VIEW(const std::string&, ItemId);
    VT_VIEW(std::int32_t, UnselectCount);
    VT_VIEW(std::int32_t, RarityIndex);
    VT_VIEW(DailyOfferType, OfferType);
    VT_VIEW(bool, Purchased);
    VT_VIEW(std::int32_t, LeagueGlobalStageId);
    VT_VIEW(std::int32_t, LeagueNumber);
    VT_VIEW(const std::optional<Price>&, FixedPrice);
    VT_VIEW(bool, IsNew);
};

// One daily offer slot's content.
class DailyOfferData : public IDailyOfferData {
    VT_REFLECTABLE(DailyOfferData);

public:
    std::string GUID;
    // The offered card, gift, special or customization identifier.
    std::string ItemId;
    // Times the item was left out when new daily offers were drawn.
    std::int32_t UnselectCount = 0;
    // The rarity the offer's slot was drawn with.
    std::int32_t RarityIndex = 0;
    DailyOfferType OfferType = DailyOfferType::Card;
    bool Purchased = false;
    // The league stage and league when it was made.
    std::int32_t LeagueGlobalStageId = 0;
    std::int32_t LeagueNumber = 0;
    std::optional<Price> FixedPrice;
    bool IsNew = false;

    VT_VIEW_OF(GUID)
    VT_VIEW_OF(ItemId)
    VT_VIEW_OF(UnselectCount)
    VT_VIEW_OF(RarityIndex)
    VT_VIEW_OF(OfferType)
    VT_VIEW_OF(Purchased)
    VT_VIEW_OF(LeagueGlobalStageId)
    VT_VIEW_OF(LeagueNumber)
    VT_VIEW_OF(FixedPrice)
    VT_VIEW_OF(IsNew)
};

class IDailyOfferSlotData {
public:
    virtual ~IDailyOfferSlotData() = default;
    VT_VIEW(const NullableList<std::int32_t>&, DailyOfferRarityList);
};

// The rarity sequence of one daily-offer slot.
class DailyOfferSlotData : public IDailyOfferSlotData {
    VT_REFLECTABLE(DailyOfferSlotData);

public:
    NullableList<std::int32_t> DailyOfferRarityList;

    VT_VIEW_OF(DailyOfferRarityList)
};

class ISpecialOfferCellData {
public:
    virtual ~ISpecialOfferCellData() = default;
    VT_VIEW(const std::string&, GUID);
    VT_VIEW(const std::string&, Id);
    VT_VIEW(const std::string&, AppStoreId);
    VT_VIEW(std::int32_t, League);
    VT_VIEW(std::int32_t, PurchasesLeft);
};

// One purchasable cell of a special offer.
class SpecialOfferCellData : public ISpecialOfferCellData {
    VT_REFLECTABLE(SpecialOfferCellData);

public:
    std::string GUID;
    std::string Id;
    // The platform store product.
    std::string AppStoreId;
    std::int32_t League = 0;
    std::int32_t PurchasesLeft = 0;

    VT_VIEW_OF(GUID)
    VT_VIEW_OF(Id)
    VT_VIEW_OF(AppStoreId)
    VT_VIEW_OF(League)
    VT_VIEW_OF(PurchasesLeft)
};

class ISpecialOfferData {
public:
    virtual ~ISpecialOfferData() = default;
    VT_VIEW(const std::string&, GUID);
    VT_VIEW(const std::string&, Id);
    VT_VIEW(const std::string&, EndDate);
    VT_VIEW(ViewList<ISpecialOfferCellData>, SpecialOfferCells);
    VT_VIEW(bool, IsNew);
};

// A special offer granted to the player.
class SpecialOfferData : public ISpecialOfferData {
    VT_REFLECTABLE(SpecialOfferData);

public:
    std::string GUID;
    // The offer identifier.
    std::string Id;
    std::string EndDate;
    NullableList<SpecialOfferCellData> CellData;
    bool IsNew = false;

    VT_VIEW_OF(GUID)
    VT_VIEW_OF(Id)
    VT_VIEW_OF(EndDate)
    ViewList<ISpecialOfferCellData> GetSpecialOfferCells() const override { return CellData; }
    VT_VIEW_OF(IsNew)
};

} // namespace VT::DataContainers
