#include "profile/model/DailyQuestModels.h"

#include "core/util/TimeUtils.h"
#include "engine/reflect/TypeBuilder.h"
#include "profile/model/ModelUtils.h"



namespace VT::Models {

VT_DESCRIBE(DailyQuestRewardModel) {
    VT_FIELD(Id);
    VT_FIELD(Amount);
    VT_FIELD(ItemId);
}

VT_DESCRIBE(DailyQuestModel) {
    VT_FIELD(GUID);
    VT_FIELD(Id);
    VT_FIELD(DifficultyId);
    VT_FIELD(RetakenGUID);
    VT_FIELD(CreatedAt);
    VT_FIELD(LocalCompletedAt);
    VT_FIELD(Retaken);
    VT_FIELD(RetakenForFree);
    VT_FIELD(IsNew);
    VT_FIELD(Received);
    VT_FIELD(OldProgress);
    VT_FIELD(PlayerLevel);
    VT_OBSERVED(Completed, _completed);
    VT_OBSERVED(Progress, _progress);
    VT_OBSERVED(Claimed, _claimed);
    VT_PROPERTY(Rewards, Rewards);
}

VT_DESCRIBE(DailyQuestGiftModel) {
    VT_FIELD(GUID);
    VT_FIELD(Id);
    VT_FIELD(ItemId);
    VT_FIELD(ReceivedAt);
    VT_FIELD(AcquiredAt);
    VT_FIELD(LeagueGlobalStageId);
    VT_OBSERVED(State, _state);
}

void DailyQuestRewardModel::UpdateFrom(const DataContainers::IDailyQuestRewardData& data) {
    Id = data.GetId();
    Amount = data.GetAmount();
    ItemId = data.GetItemId();
}

void DailyQuestModel::UpdateFrom(const DataContainers::IDailyQuestData& data) {
    GUID = data.GetGUID();
    Id = data.GetId();
    DifficultyId = data.GetDifficultyId();
    CreatedAt = TimeUtils::InnerTimeToUtc(data.GetCreatedAt());
    LocalCompletedAt = TimeUtils::InnerTimeToUtc(data.GetLocalCompletedAt());
    Retaken = data.GetRetaken();
    RetakenGUID = data.GetRetakenGUID();
    RetakenForFree = data.GetRetakenForFree();
    OldProgress = data.GetOldProgress();
    PlayerLevel = data.GetPlayerLevel();
    IsNew = data.GetIsNew();
    Received = data.GetReceived();
    _completed.Value(data.GetCompleted());
    _progress.Value(data.GetProgress());
    _claimed.Value(data.GetClaimed());
    ModelUtils::UpdateList(_rewards, data.GetRewards());
}

void DailyQuestGiftModel::UpdateFromData(const DataContainers::IDailyQuestGiftData& data) {
    GUID = data.GetGUID();
    Id = data.GetId();
    ItemId = data.GetItemId();
    ReceivedAt = data.GetReceivedAt();
    AcquiredAt = data.GetAcquiredAt();
    LeagueGlobalStageId = data.GetLeagueGlobalStageId();
    _state.Value(data.GetState());
}

} // namespace VT::Models
