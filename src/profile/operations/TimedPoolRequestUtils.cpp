/*
 * Keeps a pool's two lists, queued and delayed items, in step with the ids on offer and measures
 * waiting time from the stamp each item carries. UpdatePool creates both lists, queues new ids and
 * drops those no longer offered. Afterwards RemoveFromQueue and MoveToQueue pass an item between
 * the lists through Move, and the day getters turn stamps into fractional days. Both lists share
 * the TimeInPool field: for a delayed item it holds the time of the delay, and moving the item
 * back does not change it.
 */
#include "profile/operations/TimedPoolRequestUtils.h"

#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "core/util/TimeUtils.h"

#include <algorithm>
#include <limits>

namespace VT::Requests {

namespace {

using Items = std::vector<TimedPoolRequestUtils::Item>;

// Despite the strcmp-like name, the result is used as a bool where true means equal, not as an
// ordering with 0 for equal.
bool SameKey(std::string_view a, std::string_view b) {
    return StringExtensions::strcmpic(a, b);
}

bool HoldsKey(const DataContainers::NullableList<TimedPoolRequestUtils::Item>& items, std::string_view key) {
    return items && std::any_of(items->begin(), items->end(), [&](const auto& item) { return SameKey(item.Key, key); });
}

bool IsOffered(const std::vector<std::string>& ids, std::string_view key) {
    return std::any_of(ids.begin(), ids.end(), [&](const std::string& id) { return SameKey(id, key); });
}

// Fractional days, not whole ones: a stamp 36 hours before now gives 1.5.
float DaysSince(const TimedPoolRequestUtils::Item& item, const DateTime& now) {
    return static_cast<float>((now - TimeUtils::InnerTimeToUtc(item.TimeInPool)).TotalDays());
}

// Moves the first item with the key from one list to the end of the other; null when there is none.
TimedPoolRequestUtils::Item* Move(DataContainers::NullableList<TimedPoolRequestUtils::Item>& from,
                                  DataContainers::NullableList<TimedPoolRequestUtils::Item>& to, std::string_view key) {
    if (!from) {
        return nullptr;
    }
    auto found = std::find_if(from->begin(), from->end(), [&](const auto& item) { return SameKey(item.Key, key); });
    if (found == from->end()) {
        return nullptr;
    }
    // The item is moved out before the erase, which would destroy it. The target list is created
    // only once an item was found, so a miss changes neither list.
    TimedPoolRequestUtils::Item item = std::move(*found);
    from->erase(found);
    Items& target = to ? *to : to.emplace();
    target.push_back(std::move(item));
    // Points into the target vector, so it holds only until that list next changes.
    return &target.back();
}

} // namespace

// With a queued, b delayed and B, c offered, c is queued, a is dropped and b stays delayed.
void TimedPoolRequestUtils::UpdatePool(Pool& pool, const std::vector<std::string>& offeredIds, const DateTime& now) {
    Items& queue = pool.ItemsInQueueData ? *pool.ItemsInQueueData : pool.ItemsInQueueData.emplace();
    Items& delayed = pool.DelayedItemsData ? *pool.DelayedItemsData : pool.DelayedItemsData.emplace();
    const std::string time = TimeUtils::UtcToInnerTime(now);
    for (const std::string& id : offeredIds) {
        // The check sees items added earlier in this loop, so an id offered twice is queued once.
        // Looking in the delayed list too keeps a delayed item from coming back as a second entry.
        if (!HoldsKey(pool.ItemsInQueueData, id) && !HoldsKey(pool.DelayedItemsData, id)) {
            Item& item = queue.emplace_back();
            item.Key = id;
            item.TimeInPool = time;
        }
    }
    RemoveNonExistingItemsFromList(queue, offeredIds);
    RemoveNonExistingItemsFromList(delayed, offeredIds);
}

TimedPoolRequestUtils::Item* TimedPoolRequestUtils::FindItem(Pool& pool, std::string_view key, bool inQueue) {
    auto& items = inQueue ? pool.ItemsInQueueData : pool.DelayedItemsData;
    if (!items) {
        return nullptr;
    }
    // The returned pointer refers into the vector; adding or removing items can invalidate it.
    auto found = std::find_if(items->begin(), items->end(), [&](const auto& item) { return SameKey(item.Key, key); });
    return found == items->end() ? nullptr : &*found;
}

float TimedPoolRequestUtils::GetDayInQueue(Pool& pool, std::string_view key, const DateTime& now) {
    const Item* item = FindPoolItemInQueue(pool, key);
    return item ? DaysSince(*item, now) : -1.0F;
}

float TimedPoolRequestUtils::GetDayInQueue(Pool& pool, std::size_t index, const DateTime& now) {
    if (!pool.ItemsInQueueData || index >= pool.ItemsInQueueData->size()) {
        KLogger::LogErrorFormat("[TimedPool] the queue has no item {0}", index);
        return -1.0F;
    }
    return DaysSince((*pool.ItemsInQueueData)[index], now);
}

float TimedPoolRequestUtils::GetAverageDayInQueue(Pool& pool, const DateTime& now) {
    if (!pool.ItemsInQueueData || pool.ItemsInQueueData->empty()) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    // Waits of 1 and 2.5 days give 1.75. The NaN for an empty queue compares false with every
    // number, so a caller has to test for it separately.
    float sum = 0;
    for (const Item& item : *pool.ItemsInQueueData) {
        sum += DaysSince(item, now);
    }
    return sum / static_cast<float>(pool.ItemsInQueueData->size());
}

void TimedPoolRequestUtils::RemoveFromQueue(Pool& pool, std::string_view key, const DateTime& now) {
    if (Item* moved = Move(pool.ItemsInQueueData, pool.DelayedItemsData, key)) {
        // Overwrites the queue time, so the stamp now counts the delay. HasBeenUsed travels with
        // the item unchanged.
        moved->TimeInPool = TimeUtils::UtcToInnerTime(now);
    }
}

void TimedPoolRequestUtils::MoveToQueue(Pool& pool, std::string_view key) {
    // As the stamp stays, an item delayed three days ago counts as three days in the queue right
    // after the move.
    Move(pool.DelayedItemsData, pool.ItemsInQueueData, key);
}

void TimedPoolRequestUtils::ResetTimeInQueue(Pool& pool, std::string_view key, const DateTime& now) {
    if (Item* item = FindPoolItemInQueue(pool, key)) {
        item->TimeInPool = TimeUtils::UtcToInnerTime(now);
    }
}

void TimedPoolRequestUtils::ResetTimeIfNotUsed(Pool& pool, const std::vector<std::string>& keys, const DateTime& now) {
    // Only queue items count here: an unused item in the delayed list does not trigger the
    // restart.
    const bool fresh = std::any_of(keys.begin(), keys.end(), [&](const std::string& key) {
        const Item* item = FindPoolItemInQueue(pool, key);
        return item && !item->HasBeenUsed;
    });
    if (!fresh) {
        return;
    }
    const std::string time = TimeUtils::UtcToInnerTime(now);
    // Iterates over pointers so that the pool's own lists are changed, not copies. Once all items
    // are marked used, further calls do nothing until the queue holds an unused item under one of
    // the keys.
    for (auto* items : {&pool.ItemsInQueueData, &pool.DelayedItemsData}) {
        if (*items) {
            for (Item& item : **items) {
                item.TimeInPool = time;
                item.HasBeenUsed = true;
            }
        }
    }
}

void TimedPoolRequestUtils::RemoveNonExistingItemsFromList(std::vector<Item>& items,
                                                           const std::vector<std::string>& ids) {
    // With no ids at all, every item is removed.
    std::erase_if(items, [&](const Item& item) { return !IsOffered(ids, item.Key); });
}

} // namespace VT::Requests
