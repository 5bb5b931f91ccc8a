#pragma once

// Store bundles with their items and bonuses (built-in data assets or made at run time), and the small
// records the store keeps per bundle: purchased flag, offer kind, analytics attribution, profit.

#include "data/profile/DailyOfferData.h"
#include "data/registry/Identified.h"
#include "engine/json/DataAsset.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::DataContainers {

enum class StoreBundleType : std::int32_t {
    Gold = 0,
    Gem = 1,
    Chest = 2,
    Card = 3,
    Customization = 4,
    SpecialOffer = 5,
    StandardOffer1 = 6,
    StandardOffer2 = 7,
    StandardOffer3 = 8,
};
VT_ENUM(StoreBundleType, Gold, Gem, Chest, Card, Customization, SpecialOffer, StandardOffer1, StandardOffer2,
        StandardOffer3);

// The kind of store offer a bundle came from (the offer kind of StoreBundleTypeData).
enum class StoreOfferType : std::int32_t { DailyOffer = 0, SpecialOffer = 1, CustomizationOffer = 2 };
VT_ENUM(StoreOfferType, DailyOffer, SpecialOffer, CustomizationOffer);

class IItemData {
public:
    virtual ~IItemData() = default;
    VT_VIEW(const std::string&, ItemId);
    virtual void SetItemId(std::string itemId) = 0;
    VT_VIEW(std::int32_t, Count);
    virtual void SetCount(std::int32_t count) = 0;
};

// One item of a bundle.
class ItemData : public IItemData {
    VT_REFLECTABLE(ItemData);

public:
    std::string GUID;
    std::string ItemId;
    std::int32_t Count = 0;

    VT_VIEW_OF(ItemId)
    void SetItemId(std::string itemId) override { ItemId = std::move(itemId); }
    VT_VIEW_OF(Count)
    void SetCount(std::int32_t count) override { Count = count; }
};

class IBonusData {
public:
    virtual ~IBonusData() = default;
    VT_VIEW(const std::string&, Id);
    virtual void SetId(std::string id) = 0;
    VT_VIEW(std::int32_t, Count);
    virtual void SetCount(std::int32_t count) = 0;
};

// One bonus of a bundle.
class BonusData : public IBonusData {
    VT_REFLECTABLE(BonusData);

public:
    std::string GUID;
    std::string Id;
    std::int32_t Count = 0;

    VT_VIEW_OF(Id)
    void SetId(std::string id) override { Id = std::move(id); }
    VT_VIEW_OF(Count)
    void SetCount(std::int32_t count) override { Count = count; }
};

using ItemViewList = std::vector<std::shared_ptr<IItemData>>;
using BonusViewList = std::vector<std::shared_ptr<IBonusData>>;

class IStoreBundleData {
public:
    virtual ~IStoreBundleData() = default;
    VT_VIEW(const std::string&, Id);
    virtual void SetId(std::string id) = 0;
    VT_VIEW(const std::string&, GUID);
    virtual void SetGUID(std::string guid) = 0;
    VT_VIEW(PriceType, PriceType);
    virtual void SetPriceType(PriceType priceType) = 0;
    // Writing a number stores the PriceType of that number.
    void SetPriceType(std::int32_t number) { SetPriceType(static_cast<PriceType>(number)); }
    VT_VIEW(const std::string&, Name);
    virtual void SetName(std::string name) = 0;
    VT_VIEW(const std::string&, IapId);
    virtual void SetIapId(std::string iapId) = 0;
    VT_VIEW(float, Price);
    virtual void SetPrice(float price) = 0;
    VT_VIEW(float, IapPrice);
    virtual void SetIapPrice(float iapPrice) = 0;
    VT_VIEW(bool, IsIap);
    virtual void SetIsIap(bool isIap) = 0;
    VT_VIEW(StoreBundleType, Type);
    virtual void SetType(StoreBundleType type) = 0;
    // The cached view list of the items, built from the stored items on the first call; later calls
    // return the same list.
    virtual ItemViewList& GetItemList() = 0;
    // Replaces the cached view list.
    virtual void SetItemList(ItemViewList items) = 0;
    // Replaces the stored items only: a view list already built stays as it was.
    virtual void SetItemList(NullableList<std::shared_ptr<ItemData>> items) = 0;
};

// One store bundle.
class StoreBundleData : public Identified, public IStoreBundleData {
    VT_REFLECTABLE(StoreBundleData);

public:
    std::string GUID;
    std::string Name;
    // The platform store product when it is bought with real money.
    std::string IapId;
    // The price in the price type, and the real-money price.
    float Price = 0;
    float IapPrice = 0;
    // Bought through the platform store.
    bool IsIap = false;
    StoreBundleType Type = StoreBundleType::Gold;
    // The stored items.
    NullableList<std::shared_ptr<ItemData>> _itemList;

    const std::string& GetId() const override { return Id; }
    void SetId(std::string id) override { Id = std::move(id); }
    VT_VIEW_OF(GUID)
    void SetGUID(std::string guid) override { GUID = std::move(guid); }
    DataContainers::PriceType GetPriceType() const override { return _priceType; }
    using IStoreBundleData::SetPriceType;
    void SetPriceType(DataContainers::PriceType priceType) override { _priceType = priceType; }
    VT_VIEW_OF(Name)
    void SetName(std::string name) override { Name = std::move(name); }
    VT_VIEW_OF(IapId)
    void SetIapId(std::string iapId) override { IapId = std::move(iapId); }
    VT_VIEW_OF(Price)
    void SetPrice(float price) override { Price = price; }
    VT_VIEW_OF(IapPrice)
    void SetIapPrice(float iapPrice) override { IapPrice = iapPrice; }
    VT_VIEW_OF(IsIap)
    void SetIsIap(bool isIap) override { IsIap = isIap; }
    VT_VIEW_OF(Type)
    void SetType(StoreBundleType type) override { Type = type; }
    ItemViewList& GetItemList() override;
    void SetItemList(ItemViewList items) override { _itemListInterface = std::move(items); }
    void SetItemList(NullableList<std::shared_ptr<ItemData>> items) override { _itemList = std::move(items); }

private:
    DataContainers::PriceType _priceType = DataContainers::PriceType::Gem;
    std::optional<ItemViewList> _itemListInterface;
};

class IStoreBundleBonusData {
public:
    virtual ~IStoreBundleBonusData() = default;
    VT_VIEW(const std::string&, Id);
    virtual void SetId(std::string id) = 0;
    // The cached view list of the bonuses, built from the stored list on the first call (empty without
    // one); later calls return the same list.
    virtual BonusViewList& GetBonusList() = 0;
    // Replaces the stored list.
    virtual void SetBonusList(NullableList<std::shared_ptr<BonusData>> bonuses) = 0;
    // Replaces the cached view list.
    virtual void SetBonusInterfaceList(BonusViewList bonuses) = 0;
};

// The bonuses of one bundle.
class StoreBundleBonusData : public Identified, public IStoreBundleBonusData {
    VT_REFLECTABLE(StoreBundleBonusData);

public:
    std::string GUID;
    // The stored bonuses.
    NullableList<std::shared_ptr<BonusData>> _bonusList;

    const std::string& GetId() const override { return Id; }
    void SetId(std::string id) override { Id = std::move(id); }
    BonusViewList& GetBonusList() override;
    void SetBonusList(NullableList<std::shared_ptr<BonusData>> bonuses) override { _bonusList = std::move(bonuses); }
    void SetBonusInterfaceList(BonusViewList bonuses) override { _bonusDataInterfaceList = std::move(bonuses); }

private:
    std::optional<BonusViewList> _bonusDataInterfaceList;
};

class IStoreBundlePurchasedData {
public:
    virtual ~IStoreBundlePurchasedData() = default;
    VT_VIEW(const std::string&, Id);
    virtual void SetId(std::string id) = 0;
    VT_VIEW(bool, Purchased);
    virtual void SetPurchased(bool purchased) = 0;
};

// Whether a bundle made by the offer generators was bought.
class StoreBundlePurchasedData : public Engine::DataAsset, public IStoreBundlePurchasedData {
    VT_REFLECTABLE(StoreBundlePurchasedData);

public:
    std::string Id;
    bool Purchased = false;

    VT_VIEW_OF(Id)
    void SetId(std::string id) override { Id = std::move(id); }
    VT_VIEW_OF(Purchased)
    void SetPurchased(bool purchased) override { Purchased = purchased; }
};

class IStoreBundleTypeData {
public:
    virtual ~IStoreBundleTypeData() = default;
    VT_VIEW(const std::string&, Id);
    VT_VIEW(const std::string&, OfferId);
    VT_VIEW(StoreOfferType, Type);
};

// The offer a bundle made by the offer generators belongs to.
class StoreBundleTypeData : public Engine::DataAsset, public IStoreBundleTypeData {
    VT_REFLECTABLE(StoreBundleTypeData);

public:
    std::string Id;
    std::string OfferId;
    StoreOfferType Type = StoreOfferType::DailyOffer;

    VT_VIEW_OF(Id)
    VT_VIEW_OF(OfferId)
    VT_VIEW_OF(Type)
};

class IStoreBundleAnalyticsData {
public:
    virtual ~IStoreBundleAnalyticsData() = default;
    VT_VIEW(const std::string&, Id);
    virtual void SetId(std::string id) = 0;
    VT_VIEW(const std::string&, ReasonItemId);
    virtual void SetReasonItemId(std::string reasonItemId) = 0;
};

// The analytics attribution of a bundle.
class StoreBundleAnalyticsData : public IStoreBundleAnalyticsData {
    VT_REFLECTABLE(StoreBundleAnalyticsData);

public:
    std::string Id;
    bool ByOffer = false;
    std::string OfferId;
    std::string ReasonItemId;

    VT_VIEW_OF(Id)
    void SetId(std::string id) override { Id = std::move(id); }
    VT_VIEW_OF(ReasonItemId)
    void SetReasonItemId(std::string reasonItemId) override { ReasonItemId = std::move(reasonItemId); }
};

class ISpecialOfferProfitData {
public:
    virtual ~ISpecialOfferProfitData() = default;
    VT_VIEW(const std::string&, Id);
    virtual void SetId(std::string id) = 0;
    VT_VIEW(std::int32_t, Profit);
    virtual void SetProfit(std::int32_t profit) = 0;
};

// The profit of a special offer, for analytics.
class SpecialOfferProfitData : public Identified, public ISpecialOfferProfitData {
    VT_REFLECTABLE(SpecialOfferProfitData);

public:
    std::int32_t Profit = 0;

    const std::string& GetId() const override { return Id; }
    void SetId(std::string id) override { Id = std::move(id); }
    VT_VIEW_OF(Profit)
    void SetProfit(std::int32_t profit) override { Profit = profit; }
};

class IStoreBundleProfitData {
public:
    virtual ~IStoreBundleProfitData() = default;
    VT_VIEW(const std::string&, Id);
    virtual void SetId(std::string id) = 0;
    VT_VIEW(std::int32_t, Profit);
    virtual void SetProfit(std::int32_t profit) = 0;
};

// The profit of a store bundle, for analytics.
class StoreBundleProfitData : public Identified, public IStoreBundleProfitData {
    VT_REFLECTABLE(StoreBundleProfitData);

public:
    std::int32_t Profit = 0;

    const std::string& GetId() const override { return Id; }
    void SetId(std::string id) override { Id = std::move(id); }
    VT_VIEW_OF(Profit)
    void SetProfit(std::int32_t profit) override { Profit = profit; }
};

} // namespace VT::DataContainers
