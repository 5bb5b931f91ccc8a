/*
 * Exercises the helpers that rotate items through a timed pool made of a queue and a delayed list.
 * Items enter the queue from a set of records, move to the delayed list when chosen and later
 * return to the end of the queue, carrying a time stamp from which their waiting days are counted.
 * The helpers edit the pool in place and match keys without regard to case. The current time is
 * passed in wherever it is needed, so one fixed instant makes the results exact.
 */
#include "profile/operations/TimedPoolRequestUtils.h"

#include "core/util/TimeUtils.h"
#include "data/registry/Identified.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT::Requests {
namespace {

using Pool = TimedPoolRequestUtils::Pool;
using Item = TimedPoolRequestUtils::Item;

const DateTime Now = DateTime(2024, 3, 10, 12, 0, 0, 0, DateTimeKind::Utc);

// Builds an item with its time stored as text in the same inner format the helpers write, so
// stamps can be compared as they are.
Item Waiting(std::string key, const DateTime& since, bool used = false) {
    Item item;
    item.Key = std::move(key);
    item.TimeInPool = TimeUtils::UtcToInnerTime(since);
    item.HasBeenUsed = used;
    return item;
}

std::vector<std::shared_ptr<Identified>> Records(std::vector<std::string> ids) {
    std::vector<std::shared_ptr<Identified>> records;
    for (auto& id : ids) {
        records.push_back(std::make_shared<Identified>());
        records.back()->Id = std::move(id);
    }
    return records;
}

// Reads a missing list as an empty one, so a test that cares about the difference has to check
// has_value itself.
std::vector<std::string> Keys(const DataContainers::NullableList<Item>& items) {
    std::vector<std::string> keys;
    for (const Item& item : items.value_or(std::vector<Item>{})) {
        keys.push_back(item.Key);
    }
    return keys;
}

TEST(TimedPool, UpdatingQueuesNewRecordsAndDropsItemsNoRecordHas) {
    Pool pool;
    pool.ItemsInQueueData = std::vector{Waiting("a", Now.AddDays(-3)), Waiting("gone", Now.AddDays(-1))};
    pool.DelayedItemsData = std::vector{Waiting("C", Now.AddDays(-2)), Waiting("d", Now.AddDays(-2))};

    // B is queued once although it is listed twice, and D is not queued because the delayed list
    // already holds it as "d". "gone" and "C" match no record and are dropped from their lists.
    TimedPoolRequestUtils::UpdatePool(pool, Records({"A", "B", "D", "B"}), Now);
    // A kept item retains its own spelling, "a", while a new one takes the record's, "B".
    EXPECT_EQ(Keys(pool.ItemsInQueueData), (std::vector<std::string>{"a", "B"})) << "keys ignore case";
    EXPECT_EQ(Keys(pool.DelayedItemsData), (std::vector<std::string>{"d"}));
    EXPECT_EQ((*pool.ItemsInQueueData)[0].TimeInPool, TimeUtils::UtcToInnerTime(Now.AddDays(-3))) << "kept as it was";
    EXPECT_EQ((*pool.ItemsInQueueData)[1].TimeInPool, TimeUtils::UtcToInnerTime(Now));
    EXPECT_FALSE((*pool.ItemsInQueueData)[1].HasBeenUsed);

    Pool empty;
    TimedPoolRequestUtils::UpdatePool(empty, Records({}), Now);
    EXPECT_TRUE(empty.ItemsInQueueData.has_value()) << "missing lists are created";
    EXPECT_TRUE(empty.DelayedItemsData.has_value());
}

TEST(TimedPool, DaysInQueueCountOnlyQueuedItems) {
    Pool pool;
    pool.ItemsInQueueData = std::vector{Waiting("a", Now.AddHours(-36)), Waiting("b", Now.AddHours(-12))};
    pool.DelayedItemsData = std::vector{Waiting("c", Now.AddDays(-5))};
    // Days are fractional: 36 hours give 1.5 and 12 hours give 0.5.
    EXPECT_FLOAT_EQ(TimedPoolRequestUtils::GetDayInQueue(pool, "A", Now), 1.5F);
    EXPECT_FLOAT_EQ(TimedPoolRequestUtils::GetDayInQueue(pool, std::size_t{1}, Now), 0.5F);
    EXPECT_EQ(TimedPoolRequestUtils::GetDayInQueue(pool, "c", Now), -1.0F) << "a delayed key";
    EXPECT_EQ(TimedPoolRequestUtils::GetDayInQueue(pool, "x", Now), -1.0F);
    // The average is (1.5 + 0.5) / 2. The delayed item's five days are left out; with them it
    // would be about 2.33.
    EXPECT_FLOAT_EQ(TimedPoolRequestUtils::GetAverageDayInQueue(pool, Now), 1.0F);
    {
        Engine::LogCapture log;
        // Two items are queued, so index 2 is just past the end. It gives -1, as an unknown key
        // does, and logs an error.
        EXPECT_EQ(TimedPoolRequestUtils::GetDayInQueue(pool, std::size_t{2}, Now), -1.0F);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[TimedPool] the queue has no item 2"));
    }
    Pool empty;
    // An empty queue has no average. The result is NaN, which compares false with any number, so
    // callers need an explicit test for it.
    EXPECT_TRUE(std::isnan(TimedPoolRequestUtils::GetAverageDayInQueue(empty, Now)));
}

TEST(TimedPool, AChosenItemWaitsDelayedAndComesBackAtTheEndOfTheQueue) {
    Pool pool;
    pool.ItemsInQueueData = std::vector{Waiting("a", Now.AddDays(-3)), Waiting("b", Now.AddDays(-1))};
    // An instant different from both the items' stamps and Now, so the checks show which time was
    // stored.
    const DateTime chosen = Now.AddHours(-2);

    TimedPoolRequestUtils::RemoveFromQueue(pool, "A", chosen);
    EXPECT_EQ(Keys(pool.ItemsInQueueData), std::vector<std::string>{"b"});
    ASSERT_EQ(Keys(pool.DelayedItemsData), std::vector<std::string>{"a"}) << "a missing delayed list is created";
    TimedPoolRequestUtils::MoveToQueue(pool, "a");
    EXPECT_EQ(Keys(pool.ItemsInQueueData), (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(pool.DelayedItemsData->empty());
    // Removal stamps the item with the time it was chosen, and the return to the queue keeps that
    // stamp, so time spent delayed counts as waiting.
    EXPECT_EQ(pool.ItemsInQueueData->back().TimeInPool, TimeUtils::UtcToInnerTime(chosen));

    // "b" is queued but not delayed, so there is nothing to move and it is not queued twice.
    TimedPoolRequestUtils::MoveToQueue(pool, "b");
    TimedPoolRequestUtils::RemoveFromQueue(pool, "x", Now);
    EXPECT_EQ(Keys(pool.ItemsInQueueData), (std::vector<std::string>{"b", "a"})) << "absent keys change nothing";

    TimedPoolRequestUtils::ResetTimeInQueue(pool, "B", Now);
    EXPECT_EQ(pool.ItemsInQueueData->front().TimeInPool, TimeUtils::UtcToInnerTime(Now));
    // The result points into the pool's own list, so a change to that list can leave it dangling.
    EXPECT_EQ(TimedPoolRequestUtils::FindPoolItemInQueue(pool, "A"), &pool.ItemsInQueueData->back());
    EXPECT_EQ(TimedPoolRequestUtils::FindPoolItemInDelayed(pool, "a"), nullptr);
}

TEST(TimedPool, AnUnusedKeyRestartsTheWholePoolOnce) {
    Pool pool;
    pool.ItemsInQueueData = std::vector{Waiting("used", Now.AddDays(-3), true), Waiting("fresh", Now.AddDays(-2))};
    pool.DelayedItemsData = std::vector{Waiting("late", Now.AddDays(-1))};
    // The helper edits the pool in place, so a copy is needed to compare with.
    const Pool before = pool;

    // "late" has not been used either, but only unused items in the queue trigger a restart.
    TimedPoolRequestUtils::ResetTimeIfNotUsed(pool, {"used", "late", "absent"}, Now);
    EXPECT_EQ(Keys(pool.ItemsInQueueData), Keys(before.ItemsInQueueData));
    EXPECT_EQ((*pool.ItemsInQueueData)[1].TimeInPool, (*before.ItemsInQueueData)[1].TimeInPool)
        << "used, delayed or absent keys change nothing";

    // One match, "FRESH", is enough to restamp both lists and mark their items as used, including
    // those not named in the call.
    TimedPoolRequestUtils::ResetTimeIfNotUsed(pool, {"absent", "FRESH"}, Now);
    for (const auto* items : {&*pool.ItemsInQueueData, &*pool.DelayedItemsData}) {
        for (const Item& item : *items) {
            EXPECT_EQ(item.TimeInPool, TimeUtils::UtcToInnerTime(Now)) << item.Key;
            EXPECT_TRUE(item.HasBeenUsed) << item.Key;
        }
    }

    const DateTime later = Now.AddDays(1);
    // The restart marked "fresh" as used, so naming it again no longer triggers anything.
    TimedPoolRequestUtils::ResetTimeIfNotUsed(pool, {"fresh"}, later);
    EXPECT_EQ((*pool.ItemsInQueueData)[0].TimeInPool, TimeUtils::UtcToInnerTime(Now))
        << "a second call changes nothing";
}

TEST(TimedPool, ItemsWithoutARecordAreRemovedFromAList) {
    std::vector<Item> items{Waiting("a", Now), Waiting("b", Now), Waiting("c", Now)};
    TimedPoolRequestUtils::RemoveNonExistingItemsFromList(items, Records({"C", "a"}));
    std::vector<std::string> keys;
    for (const Item& item : items) {
        keys.push_back(item.Key);
    }
    // The remaining items keep their own order and spelling, not those of the records.
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "c"}));
}

} // namespace
} // namespace VT::Requests
