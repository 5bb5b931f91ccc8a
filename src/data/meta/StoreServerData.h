#pragma once

// The store's shelves of bundles (chests, gold, gems) with their bonuses and analytics attributions.

#include "data/profile/StoreBundleData.h"
#include "engine/json/DataAsset.h"
#include "engine/reflect/Reflect.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT::DataContainers::Meta::Store {

using BundleViews = std::vector<std::shared_ptr<IStoreBundleData>>;
using BundleBonusViews = std::vector<std::shared_ptr<IStoreBundleBonusData>>;
using BundleAnalyticsViews = std::vector<std::shared_ptr<IStoreBundleAnalyticsData>>;

class IStoreServerData {
public:
    virtual ~IStoreServerData() = default;
    virtual const BundleViews& GetChestsList() = 0;
    virtual const BundleViews& GetGemsList() = 0;
    virtual const BundleViews& GetGoldList() = 0;
    virtual const BundleAnalyticsViews& GetAnalyticsDataList() = 0;
    virtual const BundleBonusViews& GetBonusDataList() = 0;
    virtual std::shared_ptr<IStoreBundleData> GetItem(std::string_view id) = 0;
    virtual std::shared_ptr<IStoreBundleAnalyticsData> GetItemAnalytics(std::string_view id) = 0;
};

} // namespace VT::DataContainers::Meta::Store

namespace VT::DataContainers::New {

class StoreServerData : public Engine::DataAsset, public Meta::Store::IStoreServerData {
    VT_REFLECTABLE(StoreServerData);

public:
    std::vector<std::shared_ptr<StoreBundleAnalyticsData>> _analyticsDataList;

    // A shelf: its cached list when non-empty, else a new cache of the registry's bundle for each of the
    // shelf's identifiers, in order, null for a bundle that is missing.
    const Meta::Store::BundleViews& GetChestsList() override;
    const Meta::Store::BundleViews& GetGemsList() override;
    const Meta::Store::BundleViews& GetGoldList() override;
    const Meta::Store::BundleAnalyticsViews& GetAnalyticsDataList() override;
    const Meta::Store::BundleBonusViews& GetBonusDataList() override;
    // The first bundle with the identifier (exactly), on the chest, gem, then gold shelf; null when none.
    std::shared_ptr<IStoreBundleData> GetItem(std::string_view id) override;
    // The first analytics record with the identifier ignoring letter case; null when none.
    std::shared_ptr<IStoreBundleAnalyticsData> GetItemAnalytics(std::string_view id) override;

private:
    const Meta::Store::BundleViews& Shelf(const std::vector<std::string>& ids, Meta::Store::BundleViews& cache);

    std::vector<std::string> _chestList;
    std::vector<std::string> _goldList;
    std::vector<std::string> _gemList;
    std::vector<std::shared_ptr<StoreBundleBonusData>> _bonusDatas;
    Meta::Store::BundleViews _chestListInterface;
    Meta::Store::BundleViews _goldListInterface;
    Meta::Store::BundleViews _gemListInterface;
    Meta::Store::BundleBonusViews _bonusListInterface;
    Meta::Store::BundleAnalyticsViews _itemAnalyticsListInterface;
};

} // namespace VT::DataContainers::New
