/*
 * Keeps five insertion-ordered tables of bundle records, joined by nothing but a shared bundle
 * identifier. The public methods are thin wrappers over the Add, Find and Remove templates, so
 * each table follows the same rules for nulls, duplicates and lookups. One bundle may have entries
 * in some tables and not in others, since no method checks one table against another. The shared
 * container is created lazily by Instance and dropped by Dispose or a soft reset, after which the
 * next Instance call starts with empty tables.
 */
#include "data/meta/StoreBundleDataContainer.h"

#include "core/util/KLogger.h"
#include "data/registry/SoftResetHook.h"
#include "engine/reflect/TypeBuilder.h"

#include <algorithm>

namespace VT::DataContainers {

VT_DESCRIBE(StoreBundleDataContainer) {
    VT_FIELD(_instance).Private();
    VT_INTERNAL(_bundles);
    VT_INTERNAL(_bonuses);
    VT_INTERNAL(_analytics);
    VT_INTERNAL(_types);
    VT_INTERNAL(_purchased);
}

namespace {

// Rejects a null record before asking for its identifier, then scans the table for a duplicate.
// The first record under an identifier stays; to replace it, remove the bundle first, which clears
// its entries in the other tables too.
template <class T>
bool Add(std::vector<std::pair<std::string, std::shared_ptr<T>>>& table, std::shared_ptr<T> record,
         std::string_view kind) {
    if (!record) {
        KLogger::LogErrorFormat("[StoreBundleDataContainer] A null {0} is refused.", kind);
        return false;
    }
    // The key is a copy taken now, before the record is moved into the table. Lookups compare this
    // key, so a record whose identifier changes later is still found under the old one.
    std::string id = record->GetId();
    const bool known = std::any_of(table.begin(), table.end(), [&](const auto& entry) { return entry.first == id; });
    if (known) {
        KLogger::LogErrorFormat("[StoreBundleDataContainer] The {0} \"{1}\" is there already.", kind, id);
        return false;
    }
    table.emplace_back(std::move(id), std::move(record));
    return true;
}

// A linear search with an exact, case-sensitive comparison. The caller shares ownership of the
// result, so a record it holds outlives its removal from the table.
template <class T>
std::shared_ptr<T> Find(const std::vector<std::pair<std::string, std::shared_ptr<T>>>& table, std::string_view id) {
    for (const auto& [key, record] : table) {
        if (key == id) {
            return record;
        }
    }
    return nullptr;
}

template <class T> void Remove(std::vector<std::pair<std::string, std::shared_ptr<T>>>& table, std::string_view id) {
    std::erase_if(table, [&](const auto& entry) { return entry.first == id; });
}

} // namespace

StoreBundleDataContainer& StoreBundleDataContainer::Instance() {
    // The static initializer registers the reset hook once per process, however often the
    // container is recreated. Its factory yields a null pointer, which leaves the actual creation
    // to the check below.
    static const bool registered = [] {
        _instance = SoftResetHook::Register<std::shared_ptr<StoreBundleDataContainer>>(
            Engine::TypeOf<StoreBundleDataContainer>(), "_instance",
            [] { return std::shared_ptr<StoreBundleDataContainer>(); });
        return true;
    }();
    (void)registered;
    if (!_instance) {
        _instance = std::make_shared<StoreBundleDataContainer>();
    }
    return *_instance;
}

// A container that is no longer the current one leaves its successor alone. Resetting may destroy
// this very object, so no member may be touched afterwards, and references obtained from Instance
// must not be kept across the call.
void StoreBundleDataContainer::Dispose() {
    if (_instance.get() == this) {
        _instance.reset();
    }
}

bool StoreBundleDataContainer::AddBundleData(std::shared_ptr<IStoreBundleData> bundle) {
    return Add(_bundles, std::move(bundle), "bundle");
}

bool StoreBundleDataContainer::AddBundleBonusData(std::shared_ptr<IStoreBundleBonusData> bonus) {
    return Add(_bonuses, std::move(bonus), "bundle bonus");
}

bool StoreBundleDataContainer::AddBundleAnalyticsData(std::shared_ptr<IStoreBundleAnalyticsData> analytics) {
    return Add(_analytics, std::move(analytics), "bundle analytics");
}

bool StoreBundleDataContainer::AddBundleTypeData(std::shared_ptr<IStoreBundleTypeData> type) {
    return Add(_types, std::move(type), "bundle type");
}

bool StoreBundleDataContainer::AddBundlePurchasedData(std::shared_ptr<IStoreBundlePurchasedData> purchased) {
    return Add(_purchased, std::move(purchased), "bundle purchase");
}

std::shared_ptr<IStoreBundlePurchasedData> StoreBundleDataContainer::GetBundlePurchasedData(std::string_view id) const {
    return Find(_purchased, id);
}

// The result is a separate list sharing the records, so a caller can add or remove bundles while
// walking it.
std::vector<std::shared_ptr<IStoreBundleData>> StoreBundleDataContainer::GetAllItemData() const {
    std::vector<std::shared_ptr<IStoreBundleData>> bundles;
    for (const auto& entry : _bundles) {
        bundles.push_back(entry.second);
    }
    return bundles;
}

std::shared_ptr<IStoreBundleData> StoreBundleDataContainer::GetItemData(std::string_view id) const {
    return Find(_bundles, id);
}

std::shared_ptr<IStoreBundleBonusData> StoreBundleDataContainer::GetBundleBonusData(std::string_view id) const {
    return Find(_bonuses, id);
}

std::shared_ptr<IStoreBundleAnalyticsData> StoreBundleDataContainer::GetBundleAnalyticsData(std::string_view id) const {
    return Find(_analytics, id);
}

std::shared_ptr<IStoreBundleTypeData> StoreBundleDataContainer::GetTypeDataBundle(std::string_view id) const {
    return Find(_types, id);
}

// The text behind id must stay valid through all five removals, so it must not be a view into a
// record or key that they may free.
void StoreBundleDataContainer::RemoveBundle(std::string_view id) {
    Remove(_bundles, id);
    Remove(_bonuses, id);
    Remove(_analytics, id);
    Remove(_types, id);
    Remove(_purchased, id);
}

// The two additions are independent and their results are not passed on. If the bundle already has
// a purchased record, that one stays: a second call with purchased set to true does not change a
// stored false.
void AddOfferRecords(IStoreBundleDataContainer& catalogue, const std::string& bundleId, const std::string& offerId,
                     StoreOfferType type, bool purchased) {
    auto kind = std::make_shared<StoreBundleTypeData>();
    kind->Id = bundleId;
    kind->OfferId = offerId;
    kind->Type = type;
    catalogue.AddBundleTypeData(kind);
    auto bought = std::make_shared<StoreBundlePurchasedData>();
    bought->Id = bundleId;
    bought->Purchased = purchased;
    catalogue.AddBundlePurchasedData(bought);
}

} // namespace VT::DataContainers
