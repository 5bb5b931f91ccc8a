/*
 * Registers daily quests, their rewards, daily gifts and the timed pools with reflection, for JSON
 * and for the profile conversion.
 */
#include "data/profile/DailyQuestData.h"

#include "engine/reflect/TypeBuilder.h"

namespace VT::DataContainers {

VT_DESCRIBE(DailyQuestRewardData) {
    VT_FIELD(Id);
    VT_FIELD(Amount);
    VT_FIELD(ItemId);
}

VT_DESCRIBE(DailyQuestData) {
    VT_FIELD(GUID);
    VT_FIELD(Id);
    VT_FIELD(DifficultyId);
    // The member name differs from the view's Rewards, so the name is set twice, once for JSON and
    // once for the conversion; changing one leaves the other as it was.
    VT_FIELD(RewardData).JsonName("Rewards").Convertible("Rewards");
    VT_FIELD(CreatedAt);
    VT_FIELD(LocalCompletedAt);
    VT_FIELD(Retaken);
    VT_FIELD(RetakenGUID);
    VT_FIELD(RetakenForFree);
    VT_FIELD(OldProgress);
    VT_FIELD(PlayerLevel);
    VT_FIELD(IsNew);
    // Only the JSON name is overridden; no separate name is given for the conversion.
    VT_FIELD(Received).JsonName("Recieved");
    VT_FIELD(Completed);
    VT_FIELD(Progress);
    VT_FIELD(Claimed);
}

VT_DESCRIBE(DailyQuestGiftData) {
    VT_FIELD(GUID);
    VT_FIELD(Id);
    VT_FIELD(ItemId);
    VT_FIELD(ReceivedAt);
    VT_FIELD(AcquiredAt);
    VT_FIELD(LeagueGlobalStageId);
    VT_FIELD(State);
    VT_FIELD(ClaimedAt).ConvertibleIgnore();
}

VT_DESCRIBE(TimedPoolItemData) {
    VT_FIELD(Key);
    VT_FIELD(TimeInPool);
    VT_FIELD(HasBeenUsed);
}

VT_DESCRIBE(TimedPoolData) {
    // Both pool lists need the same pair of names, since their members end in Data and the view's
    // names do not.
    VT_FIELD(ItemsInQueueData).JsonName("ItemsInQueue").Convertible("ItemsInQueue");
    VT_FIELD(DelayedItemsData).JsonName("DelayedItems").Convertible("DelayedItems");
}

} // namespace VT::DataContainers
