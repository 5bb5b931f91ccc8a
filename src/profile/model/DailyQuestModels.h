#pragma once

// The menu's models of the daily quests, their rewards and the daily gifts, the order of the quest list,
// and the quest rules read from game data that the models and the profile operations share.

#include "core/observables/ReadOnlyObservable.h"
#include "core/util/DateTime.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/profile/DailyQuestData.h"
#include "engine/reflect/Reflect.h"
#include "profile/model/ACachedModel.h"
#include "profile/model/IModel.h"
#include "profile/model/ObservedMembers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VT::Models {

// A quest's game-data answers from its quest id, difficulty id and the player level it was made at. A quest
// or difficulty record the game data lacks is logged and answers the type's zero (Special, Beginner, 0).
class DailyQuestRules {
public:
    static std::shared_ptr<DataContainers::DailyQuestServerData> QuestRecord(std::string_view questId);
    static DataContainers::DailyQuestType QuestType(std::string_view questId);
    static DataContainers::DailyQuestDifficulty DifficultyType(std::string_view difficultyId);
    static std::int32_t Objective(std::string_view questId, std::string_view difficultyId, std::int32_t playerLevel);
    static std::int32_t MinimalRequirement(std::string_view questId, std::string_view difficultyId,
                                           std::int32_t playerLevel);
    static std::int32_t DifficultyId(std::string_view questId, std::string_view difficultyId);
};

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

    // The progress moved since it was last shown.
    bool HasChanges() const { return _progress.Value() != OldProgress; }
    // The price of replacing a quest, from the common quest record; without one (logged) more than any
    // player has.
    static std::int32_t RetakePrice();
    DataContainers::DailyQuestType GetQuestType() const;
    bool ForceSend() const;
    // The objective is a number of seconds.
    bool IsTime() const;
    DataContainers::DailyQuestDifficulty GetDifficultyType() const;
    std::int32_t GetObjective() const;
    std::int32_t GetMinimalRequirement() const;
    std::int32_t GetDifficultyId() const;
    // The quest record's description filled with the objective ({0}; a time objective as minutes and
    // seconds), the minimal requirement ({1}, asked for only when the text has "{1}") and the counted word
    // ({2}).
    std::string GetLocalizedDescription() const;
    // The text of "ID_DAILY_QUEST_CONDITION_ALL_TIMES2" for numbers ending in 2, 3 or 4 (not 12 to 14),
    // else of "ID_DAILY_QUEST_CONDITION_ALL_TIMES1".
    static std::string GetRussianPlural(std::int32_t number);
    static std::string_view RussianPluralKey(std::int32_t number);

private:
    ObservedProperty<bool> _completed{false};
    ObservedProperty<std::int32_t> _progress{0};
    ObservedProperty<bool> _claimed{false};
    std::vector<std::shared_ptr<DailyQuestRewardModel>> _rewards;
};

// The order of the quest list: completed quests first, then by quest type (Special, Beginner, Standart),
// then open quests by id in the culture's text order and completed ones by completion time.
class DailyQuestModelComparer {
public:
    // The culture of the current language.
    DailyQuestModelComparer();
    ~DailyQuestModelComparer();
    DailyQuestModelComparer(const DailyQuestModelComparer&) = delete;
    DailyQuestModelComparer& operator=(const DailyQuestModelComparer&) = delete;

    // Negative puts a first.
    int Compare(const DailyQuestModel& a, const DailyQuestModel& b) const;
    bool operator()(const DailyQuestModel& a, const DailyQuestModel& b) const { return Compare(a, b) < 0; }

private:
    // The culture's collator; none when the platform has none for it.
    struct Collation;
    std::unique_ptr<Collation> _collation;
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

    // The gift record's amount at the gift's league stage; 0 (logged) without a record.
    std::int32_t GetAmount() const;
    DataContainers::DailyQuestGiftType GetGiftType() const;

    // The gift record of the id; null (logged) when the game data lacks it.
    static std::shared_ptr<DataContainers::DailyQuestGiftServerData> GiftRecord(std::string_view giftId);

protected:
    void UpdateFromData(const DataContainers::IDailyQuestGiftData& data) override;

private:
    ObservedProperty<DataContainers::GiftState> _state{DataContainers::GiftState::NotAcquired};
};

} // namespace VT::Models
