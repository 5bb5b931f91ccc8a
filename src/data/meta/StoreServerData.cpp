/*
 * Resolves the store's lists of bundle identifiers into bundle records and serves them, with
 * bonuses and analytics, through interface-typed lists. Each list is built on first request and
 * cached in the object, and the two item lookups go through the same getters, so they fill the
 * caches too. An empty cache means not yet built, so changes to a source list do not show once its
 * cache has entries.
 */
#include "data/meta/StoreServerData.h"

#include "core/util/StringExtensions.h"
#include "data/json/DataAssets.h"
#include "data/registry/RegistryData.h"
#include "engine/json/Json.h"
#include "engine/reflect/TypeBuilder.h"

namespace VT::DataContainers::New {

VT_DESCRIBE(StoreServerData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(_chestList).Private();
    VT_FIELD(_goldList).Private();
    VT_FIELD(_gemList).Private();
    VT_FIELD(_bonusDatas).Private();
    VT_FIELD(_analyticsDataList);
    // The interface lists are derived from the fields above, so they are registered as internal.
    VT_INTERNAL(_chestListInterface);
    VT_INTERNAL(_goldListInterface);
    VT_INTERNAL(_gemListInterface);
    VT_INTERNAL(_bonusListInterface);
    VT_INTERNAL(_itemAnalyticsListInterface);
}
VT_ASSET_SERIALIZED(StoreServerData, _chestList, _goldList, _gemList, _bonusDatas);
VT_DATA_ASSET(StoreServerData);

// Missing bundles keep their place as null, so positions match the identifiers: three identifiers
// with the second unknown give three entries, the middle one null. Callers must test each entry.
const Meta::Store::BundleViews& StoreServerData::Shelf(const std::vector<std::string>& ids,
                                                       Meta::Store::BundleViews& cache) {
    if (cache.empty()) {
        for (const std::string& id : ids) {
            cache.push_back(RegistryData::GetDataById<StoreBundleData>(id));
        }
    }
    return cache;
}

const Meta::Store::BundleViews& StoreServerData::GetChestsList() {
    return Shelf(_chestList, _chestListInterface);
}

const Meta::Store::BundleViews& StoreServerData::GetGemsList() {
    return Shelf(_gemList, _gemListInterface);
}

const Meta::Store::BundleViews& StoreServerData::GetGoldList() {
    return Shelf(_goldList, _goldListInterface);
}

const Meta::Store::BundleAnalyticsViews& StoreServerData::GetAnalyticsDataList() {
    if (_itemAnalyticsListInterface.empty()) {
        // The assignment converts each pointer to its interface type and shares the record, so
        // edits inside a record remain visible while additions to the source list do not.
        _itemAnalyticsListInterface.assign(_analyticsDataList.begin(), _analyticsDataList.end());
    }
    return _itemAnalyticsListInterface;
}

const Meta::Store::BundleBonusViews& StoreServerData::GetBonusDataList() {
    if (_bonusListInterface.empty()) {
        _bonusListInterface.assign(_bonusDatas.begin(), _bonusDatas.end());
    }
    return _bonusListInterface;
}

std::shared_ptr<IStoreBundleData> StoreServerData::GetItem(std::string_view id) {
    // All three getters run while this list is formed, so every shelf is resolved even when the
    // first one holds the bundle.
    for (const auto* shelf : {&GetChestsList(), &GetGemsList(), &GetGoldList()}) {
        for (const auto& bundle : *shelf) {
            if (bundle && bundle->GetId() == id) {
                return bundle;
            }
        }
    }
    return nullptr;
}

std::shared_ptr<IStoreBundleAnalyticsData> StoreServerData::GetItemAnalytics(std::string_view id) {
    for (const auto& analytics : GetAnalyticsDataList()) {
        // Here strcmpic gives true for a match, unlike C's strcmp, which gives zero.
        if (analytics && StringExtensions::strcmpic(analytics->GetId(), id)) {
            return analytics;
        }
    }
    return nullptr;
}

} // namespace VT::DataContainers::New
