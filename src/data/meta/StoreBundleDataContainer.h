#pragma once

// The store bundles the offer generators and profile operations create at run time, with their bonuses,
// analytics attributions, offer kinds and purchased flags, each keyed by the bundle identifier.

#include "data/profile/StoreBundleData.h"
#include "engine/reflect/Reflect.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VT::DataContainers {

class IStoreBundleDataContainer {
public:
    virtual ~IStoreBundleDataContainer() = default;
    // Each adds the record under its own identifier; an identifier already there is refused (logged,
    // false) and nothing changes.
    virtual bool AddBundleData(std::shared_ptr<IStoreBundleData> bundle) = 0;
    virtual bool AddBundleBonusData(std::shared_ptr<IStoreBundleBonusData> bonus) = 0;
    virtual bool AddBundleAnalyticsData(std::shared_ptr<IStoreBundleAnalyticsData> analytics) = 0;
    virtual bool AddBundleTypeData(std::shared_ptr<IStoreBundleTypeData> type) = 0;
    virtual bool AddBundlePurchasedData(std::shared_ptr<IStoreBundlePurchasedData> purchased) = 0;
    // Each gives the entry, or null for an identifier that is not there.
    virtual std::shared_ptr<IStoreBundlePurchasedData> GetBundlePurchasedData(std::string_view id) const = 0;
    // Every bundle, in the order they were added.
    virtual std::vector<std::shared_ptr<IStoreBundleData>> GetAllItemData() const = 0;
    virtual std::shared_ptr<IStoreBundleData> GetItemData(std::string_view id) const = 0;
    virtual std::shared_ptr<IStoreBundleBonusData> GetBundleBonusData(std::string_view id) const = 0;
    virtual std::shared_ptr<IStoreBundleAnalyticsData> GetBundleAnalyticsData(std::string_view id) const = 0;
    virtual std::shared_ptr<IStoreBundleTypeData> GetTypeDataBundle(std::string_view id) const = 0;
    // From each of the five that holds it; an absent identifier is ignored.
    virtual void RemoveBundle(std::string_view id) = 0;
};

class StoreBundleDataContainer final : public IStoreBundleDataContainer {
    VT_REFLECTABLE(StoreBundleDataContainer);

public:
    // The single container, made empty on first use (and after Dispose or a soft reset).
    static StoreBundleDataContainer& Instance();
    // Forgets the single container.
    void Dispose();

    bool AddBundleData(std::shared_ptr<IStoreBundleData> bundle) override;
    bool AddBundleBonusData(std::shared_ptr<IStoreBundleBonusData> bonus) override;
    bool AddBundleAnalyticsData(std::shared_ptr<IStoreBundleAnalyticsData> analytics) override;
    bool AddBundleTypeData(std::shared_ptr<IStoreBundleTypeData> type) override;
    bool AddBundlePurchasedData(std::shared_ptr<IStoreBundlePurchasedData> purchased) override;
    std::shared_ptr<IStoreBundlePurchasedData> GetBundlePurchasedData(std::string_view id) const override;
    std::vector<std::shared_ptr<IStoreBundleData>> GetAllItemData() const override;
    std::shared_ptr<IStoreBundleData> GetItemData(std::string_view id) const override;
    std::shared_ptr<IStoreBundleBonusData> GetBundleBonusData(std::string_view id) const override;
    std::shared_ptr<IStoreBundleAnalyticsData> GetBundleAnalyticsData(std::string_view id) const override;
    std::shared_ptr<IStoreBundleTypeData> GetTypeDataBundle(std::string_view id) const override;
    void RemoveBundle(std::string_view id) override;

private:
    // Entries in the order they were added.
    template <class T> using Table = std::vector<std::pair<std::string, std::shared_ptr<T>>>;

    Table<IStoreBundleData> _bundles;
    Table<IStoreBundleBonusData> _bonuses;
    Table<IStoreBundleAnalyticsData> _analytics;
    Table<IStoreBundleTypeData> _types;
    Table<IStoreBundlePurchasedData> _purchased;

    static inline std::shared_ptr<StoreBundleDataContainer> _instance;
};

// Adds an offer bundle's kind record (naming its offer) and purchased record, both under the bundle's identifier.
void AddOfferRecords(IStoreBundleDataContainer& catalogue, const std::string& bundleId, const std::string& offerId,
                     StoreOfferType type, bool purchased);

} // namespace VT::DataContainers
