#pragma once

// Daily quests, daily gifts and the timed pools they are drawn from, as the profile document keeps them.

#include "data/profile/RecordView.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <string>

namespace VT::DataContainers {

enum class GiftState : std::int32_t { NotAcquired = 0, Acquiring = 1, Acquired = 2, Claimed = 3 };
VT_ENUM(GiftState, NotAcquired, Acquiring, Acquired, Claimed);

class IDailyQuestRewardData {
public:
    virtual ~IDailyQuestRewardData() = default;
    VT_VIEW(const std::string&, Id);
    VT_VIEW(std::int32_t, Amount);
    VT_VIEW(const std::string&, ItemId);
};

class DailyQuestRewardData : public IDailyQuestRewardData {
    VT_REFLECTABLE(DailyQuestRewardData);

public:
    std::string Id;
    std::int32_t Amount = 0;
    std::string ItemId;

    VT_VIEW_OF(Id)
    VT_VIEW_OF(Amount)
    VT_VIEW_OF(ItemId)
};

class IDailyQuestData {
public:
    virtual ~IDailyQuestData() = default;
    VT_VIEW(const std::string&, GUID);
    VT_VIEW(const std::string&, Id);
    VT_VIEW(const std::string&, DifficultyId);
    VT_VIEW(ViewList<IDailyQuestRewardData>, Rewards);
    VT_VIEW(const std::string&, CreatedAt);
    VT_VIEW(const std::string&, LocalCompletedAt);
    VT_VIEW(bool, Retaken);
    VT_VIEW(const std::string&, RetakenGUID);
    VT_VIEW(bool, RetakenForFree);
    VT_VIEW(std::int32_t, OldProgress);
    VT_VIEW(std::int32_t, PlayerLevel);
    VT_VIEW(bool, IsNew);
    VT_VIEW(bool, Received);
    VT_VIEW(bool, Completed);
    VT_VIEW(std::int32_t, Progress);
    VT_VIEW(bool, Claimed);
};

// One daily quest.
class DailyQuestData : public IDailyQuestData {
    VT_REFLECTABLE(DailyQuestData);

public:
    std::string GUID;
    std::string Id;
    std::string DifficultyId;
    NullableList<DailyQuestRewardData> RewardData;
    std::string CreatedAt;
    std::string LocalCompletedAt;
    // Replaced by a reroll, by the quest RetakenGUID names.
    bool Retaken = false;
    std::string RetakenGUID;
    bool RetakenForFree = false;
    // The progress last shown.
    std::int32_t OldProgress = 0;
    // The player's level when the quest was made.
    std::int32_t PlayerLevel = 0;
    bool IsNew = false;
    // Stored as "Recieved" (so spelled): only that name, in any letter case, fills it.
    bool Received = false;
    bool Completed = false;
    std::int32_t Progress = 0;
    bool Claimed = false;

    VT_VIEW_OF(GUID)
    VT_VIEW_OF(Id)
    VT_VIEW_OF(DifficultyId)
    ViewList<IDailyQuestRewardData> GetRewards() const override { return RewardData; }
    VT_VIEW_OF(CreatedAt)
    VT_VIEW_OF(LocalCompletedAt)
    VT_VIEW_OF(Retaken)
    VT_VIEW_OF(RetakenGUID)
    VT_VIEW_OF(RetakenForFree)
    VT_VIEW_OF(OldProgress)
    VT_VIEW_OF(PlayerLevel)
    VT_VIEW_OF(IsNew)
    VT_VIEW_OF(Received)
    VT_VIEW_OF(Completed)
    VT_VIEW_OF(Progress)
    VT_VIEW_OF(Claimed)
};

class IDailyQuestGiftData {
public:
    virtual ~IDailyQuestGiftData() = default;
    VT_VIEW(const std::string&, GUID);
    VT_VIEW(const std::string&, Id);
    VT_VIEW(const std::string&, ItemId);
    VT_VIEW(const std::string&, ReceivedAt);
    VT_VIEW(const std::string&, AcquiredAt);
    VT_VIEW(std::int32_t, LeagueGlobalStageId);
    VT_VIEW(GiftState, State);
};

// One daily gift.
class DailyQuestGiftData : public IDailyQuestGiftData {
    VT_REFLECTABLE(DailyQuestGiftData);

public:
    std::string GUID;
    std::string Id;
    std::string ItemId;
    // Spelled correctly here, unlike the chest's "RecievedAt".
    std::string ReceivedAt;
    std::string AcquiredAt;
    std::int32_t LeagueGlobalStageId = 0;
    GiftState State = GiftState::NotAcquired;
    // Not in the view; skipped by the profile conversion.
    std::string ClaimedAt;

    VT_VIEW_OF(GUID)
    VT_VIEW_OF(Id)
    VT_VIEW_OF(ItemId)
    VT_VIEW_OF(ReceivedAt)
    VT_VIEW_OF(AcquiredAt)
    VT_VIEW_OF(LeagueGlobalStageId)
    VT_VIEW_OF(State)
};

class ITimedPoolItemData {
public:
    virtual ~ITimedPoolItemData() = default;
    VT_VIEW(const std::string&, Key);
    VT_VIEW(const std::string&, TimeInPool);
    VT_VIEW(bool, HasBeenUsed);
};

class TimedPoolItemData : public ITimedPoolItemData {
    VT_REFLECTABLE(TimedPoolItemData);

public:
    // The pooled identifier.
    std::string Key;
    std::string TimeInPool;
    bool HasBeenUsed = false;

    VT_VIEW_OF(Key)
    VT_VIEW_OF(TimeInPool)
    VT_VIEW_OF(HasBeenUsed)
};

class ITimedPoolData {
public:
    virtual ~ITimedPoolData() = default;
    VT_VIEW(ViewList<ITimedPoolItemData>, ItemsInQueue);
    VT_VIEW(ViewList<ITimedPoolItemData>, DelayedItems);
};

// Identifiers (of quests, difficulties, rewards, gifts or customization items) that are handed out and come back after
// a delay.
class TimedPoolData : public ITimedPoolData {
    VT_REFLECTABLE(TimedPoolData);

public:
    NullableList<TimedPoolItemData> ItemsInQueueData;
    NullableList<TimedPoolItemData> DelayedItemsData;

    ViewList<ITimedPoolItemData> GetItemsInQueue() const override { return ItemsInQueueData; }
    ViewList<ITimedPoolItemData> GetDelayedItems() const override { return DelayedItemsData; }
};

} // namespace VT::DataContainers
