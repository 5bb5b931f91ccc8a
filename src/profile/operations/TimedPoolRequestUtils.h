#pragma once

#include "core/util/DateTime.h"
#include "data/profile/DailyQuestData.h"
#include "data/registry/Identified.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VT::Requests {

// The timed pools of the profile record: for each candidate of a random choice, since when it has waited
// in the queue, or since when it has been delayed after being chosen. Keys ignore case (invariant culture);
// a key is held at most once across both lists. Times are server time texts.
class TimedPoolRequestUtils {
public:
    using Item = DataContainers::TimedPoolItemData;
    using Pool = DataContainers::TimedPoolData;

    // Brings the pool in line with the offered records: each record whose id neither list holds is queued
    // from now; items whose key no record has leave both lists (the order of the others is kept). Missing
    // lists are created.
    template <class R>
    static void UpdatePool(Pool& pool, const std::vector<std::shared_ptr<R>>& offered, const DateTime& now) {
        UpdatePool(pool, IdsOf(offered), now);
    }
    static void UpdatePool(Pool& pool, const std::vector<std::string>& offeredIds, const DateTime& now);

    // The first item with the key in the queue (inQueue) or the delayed list; null when absent.
    static Item* FindItem(Pool& pool, std::string_view key, bool inQueue);
    static Item* FindPoolItemInQueue(Pool& pool, std::string_view key) { return FindItem(pool, key, true); }
    static Item* FindPoolItemInDelayed(Pool& pool, std::string_view key) { return FindItem(pool, key, false); }

    // Total days the queue item has waited; -1 when the key is not in the queue.
    static float GetDayInQueue(Pool& pool, std::string_view key, const DateTime& now);
    // The same for the queue item at the position; -1 (logged) for a position the queue lacks.
    static float GetDayInQueue(Pool& pool, std::size_t index, const DateTime& now);
    // The mean of the queue items' days; not a number for an empty queue.
    static float GetAverageDayInQueue(Pool& pool, const DateTime& now);

    // The queue item goes to the end of the delayed list, delayed from now.
    static void RemoveFromQueue(Pool& pool, std::string_view key, const DateTime& now);
    // The delayed item goes to the end of the queue, keeping its time.
    static void MoveToQueue(Pool& pool, std::string_view key);
    static void ResetTimeInQueue(Pool& pool, std::string_view key, const DateTime& now);
    // Restarts the whole pool once: at the first key whose queue item exists and is unused, every item of
    // both lists waits from now and is marked used. Nothing changes when no key qualifies.
    static void ResetTimeIfNotUsed(Pool& pool, const std::vector<std::string>& keys, const DateTime& now);

    // Removes the items whose key is the id of none of the records.
    template <class R>
    static void RemoveNonExistingItemsFromList(std::vector<Item>& items,
                                               const std::vector<std::shared_ptr<R>>& records) {
        RemoveNonExistingItemsFromList(items, IdsOf(records));
    }
    static void RemoveNonExistingItemsFromList(std::vector<Item>& items, const std::vector<std::string>& ids);

private:
    template <class R> static std::vector<std::string> IdsOf(const std::vector<std::shared_ptr<R>>& records) {
        static_assert(std::is_base_of_v<Identified, R>, "pools offer game-data records");
        std::vector<std::string> ids;
        ids.reserve(records.size());
        for (const auto& record : records) {
            if (record) {
                ids.push_back(record->Id);
            }
        }
        return ids;
    }
};

} // namespace VT::Requests
