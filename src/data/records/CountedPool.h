#pragma once

// One counter per keyed record of a set, by the record's identifier: raised together, reset and read one at a
// time, averaged. Keys compare ordinally.

#include "data/registry/Identified.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace VT::DataContainers {

namespace Detail {
void LogMissingPoolKey(std::string_view key);
}

template <class T> class CountedPool {
    static_assert(std::is_base_of_v<Identified, T>, "a counted pool counts keyed records");

public:
    class PoolItem {
    public:
        PoolItem(std::string key, std::int32_t count) : Key(std::move(key)), Count(count) {}
        std::string Key;
        std::int32_t Count;
    };

    // Absent until Init or Update.
    std::optional<std::vector<PoolItem>> Items;

    // One entry (identifier, 0) per record, in order; duplicates stay.
    void Init(const std::vector<std::shared_ptr<T>>& records) {
        Items.emplace();
        for (const auto& record : records) {
            if (record) {
                Items->emplace_back(record->Id, 0);
            }
        }
    }
    // Appends (identifier, 0) for each record whose identifier no entry has yet; never removes one.
    void Update(const std::vector<std::shared_ptr<T>>& records) {
        if (!Items) {
            Items.emplace();
        }
        for (const auto& record : records) {
            if (record && !Find(record->Id)) {
                Items->emplace_back(record->Id, 0);
            }
        }
    }
    void ResetCount(std::string_view key) {
        if (PoolItem* item = Find(key)) {
            item->Count = 0;
        }
    }
    // The count of the first entry of the key; 0 (logged) when no entry has it.
    std::int32_t GetCount(std::string_view key) const {
        if (const PoolItem* item = const_cast<CountedPool*>(this)->Find(key)) {
            return item->Count;
        }
        Detail::LogMissingPoolKey(key);
        return 0;
    }
    void IncreaseCount(std::int32_t delta) {
        if (Items) {
            for (PoolItem& item : *Items) {
                item.Count += delta;
            }
        }
    }
    // The sum of the counts over the number of entries, truncated toward zero; 0 without entries.
    std::int32_t GetAverageCount() const {
        if (!Items || Items->empty()) {
            return 0;
        }
        std::int64_t sum = 0;
        for (const PoolItem& item : *Items) {
            sum += item.Count;
        }
        return static_cast<std::int32_t>(sum / static_cast<std::int64_t>(Items->size()));
    }

private:
    PoolItem* Find(std::string_view key) {
        if (Items) {
            for (PoolItem& item : *Items) {
                if (item.Key == key) {
                    return &item;
                }
            }
        }
        return nullptr;
    }
};

} // namespace VT::DataContainers
