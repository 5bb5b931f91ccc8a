#pragma once

// The menu's models of the daily quests, their rewards and the daily gifts.

#include "core/observables/ReadOnlyObservable.h"
#include "core/util/DateTime.h"
#include "data/profile/DailyQuestData.h"
#include "engine/reflect/Reflect.h"
#include "profile/model/ACachedModel.h"
#include "profile/model/IModel.h"
#include "profile/model/ObservedMembers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VT::Models {

class DailyQuestRewardModel : public IModel<DataContainers::IDailyQuestRewardData> {
    VT_REFLECTABLE(DailyQuestRewardModel);

public:
    std::string Id;
    std::int32_t Amount = 0;
    std::string ItemId;

    void UpdateFrom(const DataContainers::IDailyQuestRewardData& data) override;
};

class DailyQuestModel : public IModel<DataContainers::IDailyQuestData>, public ObservedMembers<DailyQuestModel> {
    VT_REFLECTABLE(DailyQuestModel);

public:
    std::string GUID;
    std::string Id;
    std::string DifficultyId;
    std::string RetakenGUID;
    // UTC.
    DateTime CreatedAt;
    DateTime LocalCompletedAt;
    bool Retaken = false;
    bool RetakenForFree = false;
    bool IsNew = false;
    bool Received = false;
    std::int32_t OldProgress = 0;
    std::int32_t PlayerLevel = 0;

    ReadOnlyObservable<bool>& Completed() { return _completed; }
    const ReadOnlyObservable<bool>& Completed() const { return _completed; }
    ReadOnlyObservable<std::int32_t>& Progress() { return _progress; }
    const ReadOnlyObservable<std::int32_t>& Progress() const { return _progress; }
    ReadOnlyObservable<bool>& Claimed() { return _claimed; }
    const ReadOnlyObservable<bool>& Claimed() const { return _claimed; }
    const std::vector<std::shared_ptr<DailyQuestRewardModel>>& Rewards() const { return _rewards; }

    // The plain members first, then Completed, Progress and Claimed, last the rewards.
    void UpdateFrom(const DataContainers::IDailyQuestData& data) override;


private:
    ObservedProperty<bool> _completed{false};
    ObservedProperty<std::int32_t> _progress{0};
    ObservedProperty<bool> _claimed{false};
    std::vector<std::shared_ptr<DailyQuestRewardModel>> _rewards;
};

class DailyQuestGiftModel : public ACachedModel<DataContainers::IDailyQuestGiftData>,
                            public ObservedMembers<DailyQuestGiftModel> {
    VT_REFLECTABLE(DailyQuestGiftModel);

public:
    DailyQuestGiftModel() = default;

    std::string GUID;
    std::string Id;
    std::string ItemId;
    std::string ReceivedAt;
    std::string AcquiredAt;
    std::int32_t LeagueGlobalStageId = 0;

    ReadOnlyObservable<DataContainers::GiftState>& State() { return _state; }
    const ReadOnlyObservable<DataContainers::GiftState>& State() const { return _state; }


protected:
    void UpdateFromData(const DataContainers::IDailyQuestGiftData& data) override;

private:
    ObservedProperty<DataContainers::GiftState> _state{DataContainers::GiftState::NotAcquired};
};

} // namespace VT::Models
