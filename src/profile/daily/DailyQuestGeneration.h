#pragma once

// Making daily quests: the day's run that seeds, tops up and extends the list, the add that picks one quest
// of a kind with its difficulty and rewards, and the retake that replaces a standard quest.

#include "core/util/DateTime.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/profile/DailyQuestData.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::Models {
class DailyQuestModel;
}

namespace VT::Requests {

// Brings the quest list up to date: seeds it on the first run, then offers the special quest, tops the
// beginner quests up and adds one standard quest per day passed. Fails only when the special add fails.
class DailyQuestGetRequest : public AUpdateProfileOperation {
public:
    std::function<void()> OnSuccess;
    // Skips the same-day test of the standard top-up.
    bool IgnoreChecks = false;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
    Engine::Task<> InitQuests(DataContainers::ProfileData& rod, const DateTime& now);
    Engine::Task<> FillBeginnerQuests(DataContainers::ProfileData& rod, const DateTime& now);
    Engine::Task<> FillStandardQuests(DataContainers::ProfileData& rod, const DateTime& now);
    Engine::Task<> Add(DataContainers::ProfileData& rod, DataContainers::DailyQuestType type, const DateTime& now,
                       bool* succeeded = nullptr, const std::string& specificId = {},
                       const std::string& specificDifficultyId = {});
};

// Adds one quest of the type, run nested. Always succeeds, also when no quest could be added.
class DailyQuestAddRequest : public AUpdateProfileOperation {
public:
    DataContainers::DailyQuestType QuestType = DataContainers::DailyQuestType::Special;
    DateTime Now;
    // The new quest replaces the quest RetakenQuestGUID, at its place and with its difficulty.
    bool Retake = false;
    bool ForFree = false;
    std::string RetakenQuestGUID;
    std::function<void(const DataContainers::DailyQuestData&)> OnSuccessForRetaken;
    // Used instead of a draw when given and found.
    std::string SpecificId;
    std::string SpecificDifficultyId;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;

    // Removes in place the records the player cannot take now (conditions, prerequisites, team battles,
    // a repeating quest already offered today).
    void CheckConditions(const DataContainers::ProfileData& rod,
                         std::vector<std::shared_ptr<DataContainers::DailyQuestServerData>>& candidates) const;
    // Whether the player meets the condition; a value the game does not know never holds.
    static bool ConditionHolds(const DataContainers::ProfileData& rod,
                               const DataContainers::DailyQuestServerData& quest);

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
    void AddSpecialQuest(DataContainers::ProfileData& rod);
    void AddRandomBeginnerQuest(DataContainers::ProfileData& rod);
    Engine::Task<> AddRandomStandardQuest(DataContainers::ProfileData& rod);
    std::optional<DataContainers::DailyQuestData>
    GetRandomStandardQuest(DataContainers::ProfileData& rod,
                           std::shared_ptr<DataContainers::DailyQuestDifficultyServerData> replaced);
    std::vector<DataContainers::DailyQuestRewardData>
    DrawRewards(DataContainers::ProfileData& rod,
                const std::vector<std::shared_ptr<DataContainers::DailyQuestRewardServerData>>& candidates,
                std::int32_t count) const;
    DataContainers::DailyQuestData CreateQuest(const DataContainers::DailyQuestServerData& quest,
                                               DataContainers::ProfileData& rod, const std::string& difficultyId,
                                               const std::vector<DataContainers::DailyQuestRewardData>& extra) const;
    std::shared_ptr<DataContainers::DailyQuestServerData>
    Pick(const std::vector<std::shared_ptr<DataContainers::DailyQuestServerData>>& candidates) const;
};

// Replaces an open standard quest by a new one at its place with its difficulty; a paid retake costs the
// retake price in gems (OnFail gets the gems missing). Fails too when no new quest can be drawn, so a
// retake is never charged for nothing.
class DailyQuestRetakeRequest : public AUpdateProfileOperation {
public:
    std::string QuestGUID;
    bool ForFree = false;
    std::function<void(std::int32_t missingGems)> OnFail;
    std::function<void(std::shared_ptr<Models::DailyQuestModel>)> OnSuccess;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);

    std::optional<DataContainers::DailyQuestData> _questData;
};

} // namespace VT::Requests
