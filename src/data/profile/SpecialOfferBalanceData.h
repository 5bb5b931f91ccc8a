#pragma once

// The special offers and their cells as the backend's offer list sends them.

#include "data/profile/RecordView.h"
#include "data/profile/StoreBundleData.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace VT::DataContainers {

class ISpecialOfferBalanceData {
public:
    virtual ~ISpecialOfferBalanceData() = default;
    VT_VIEW(const std::string&, Id);
    VT_VIEW(const std::string&, TitleId);
    VT_VIEW(const std::string&, DescriptionId);
    VT_VIEW(const std::string&, Type);
    VT_VIEW(const std::string&, StartDate);
    VT_VIEW(const std::string&, EndDate);
    VT_VIEW(std::int32_t, Duration);
    VT_VIEW(bool, Destroy);
    VT_VIEW(ViewList<IStoreBundleData>, Bundles);
};

// One offer in the backend's offer list (GET "/offer/v1").
class SpecialOfferBalanceData : public ISpecialOfferBalanceData {
    VT_REFLECTABLE(SpecialOfferBalanceData);

public:
    std::string Id;
    // Localization identifiers of the title and the description.
    std::string TitleId;
    std::string DescriptionId;
    // The offer kind as text; the offer model reads it ignoring letter case.
    std::string Type;
    // Start and end as the decimal text of Unix milliseconds (UTC).
    std::string StartDate;
    std::string EndDate;
    std::int32_t Duration = 0;
    // The offer is to be removed.
    bool Destroy = false;
    // The offer's bundles, each read by the store bundle's member names.
    NullableList<StoreBundleData> Bundles;

    VT_VIEW_OF(Id)
    VT_VIEW_OF(TitleId)
    VT_VIEW_OF(DescriptionId)
    VT_VIEW_OF(Type)
    VT_VIEW_OF(StartDate)
    VT_VIEW_OF(EndDate)
    VT_VIEW_OF(Duration)
    VT_VIEW_OF(Destroy)
    ViewList<IStoreBundleData> GetBundles() const override { return Bundles; }
};

class ISpecialOfferCellBalanceData {
public:
    virtual ~ISpecialOfferCellBalanceData() = default;
    VT_VIEW(const std::string&, Id);
    VT_VIEW(const std::string&, AppStoreId);
    VT_VIEW(const std::string&, LocalizationId);
    VT_VIEW(const NullableList<std::string>&, LocalizationArgs);
    VT_VIEW(float, PriceCount);
    VT_VIEW(const std::string&, PriceType);
    VT_VIEW(std::int32_t, ValueMultiplier);
    VT_VIEW(bool, ShowValueMultiplier);
    VT_VIEW(const NullableList<ItemData>&, ItemIds);
};

// One cell of a special offer as the balance describes it.
class SpecialOfferCellBalanceData : public ISpecialOfferCellBalanceData {
    VT_REFLECTABLE(SpecialOfferCellBalanceData);

public:
    std::string Id;
    // The platform store product.
    std::string AppStoreId;
    std::string LocalizationId;
    NullableList<std::string> LocalizationArgs;
    float PriceCount = 0;
    // The price type as text; the cell model reads it ignoring letter case.
    std::string PriceType;
    // Stored as "valueMultiplayer" (so spelled).
    std::int32_t ValueMultiplier = 0;
    bool ShowValueMultiplier = false;
    NullableList<ItemData> ItemIds;

    VT_VIEW_OF(Id)
    VT_VIEW_OF(AppStoreId)
    VT_VIEW_OF(LocalizationId)
    VT_VIEW_OF(LocalizationArgs)
    VT_VIEW_OF(PriceCount)
    VT_VIEW_OF(PriceType)
    VT_VIEW_OF(ValueMultiplier)
    VT_VIEW_OF(ShowValueMultiplier)
    VT_VIEW_OF(ItemIds)
};

} // namespace VT::DataContainers
