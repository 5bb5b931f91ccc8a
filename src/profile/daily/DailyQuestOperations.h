#pragma once

// The life of a daily quest once it is in the list: progress, display flags, claiming, removal, and the
// day check's clean-up of yesterday's repeating quests and of quests whose record was deleted.

#include "data/profile/DailyQuestData.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace VT::Requests {

// Adds the progress (or sets it, with Overwrite) clamped to the quest's objective. Fails for an unknown
// quest and when the progress does not change; reaching the objective completes the quest and counts it.
class DailyQuestChangeProgressRequest : public AUpdateProfileOperation {
public:
    std::string QuestGUID;
    std::int32_t Delta = 0;
    bool Overwrite = false;
    std::function<void(const std::string& guid, std::int32_t oldProgress, std::int32_t newProgress)> OnProgressChanged;
    std::function<void(const std::string& guid)> OnQuestComplete;

    std::optional<std::vector<std::string>> Fields() const override { return {{"CurrentDailyQuestList"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    std::int32_t _oldProgress = -1;
    std::int32_t _newProgress = 0;
    bool _completed = false;
};

// The progress shown to the player is now the current one. Always succeeds.
class DailyQuestChangeHasChangesRequest : public AUpdateProfileOperation {
public:
    std::vector<std::string> QuestIds;

    std::optional<std::vector<std::string>> Fields() const override { return {{"CurrentDailyQuestList"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

class DailyQuestChangeReceivedRequest : public AUpdateProfileOperation {
public:
    std::vector<std::string> QuestIds;
    bool Received = false;

    std::optional<std::vector<std::string>> Fields() const override { return {{"CurrentDailyQuestList"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

class DailyQuestChangeStatusRequest : public AUpdateProfileOperation {
public:
    std::vector<std::string> QuestIds;
    bool IsNew = false;

    std::optional<std::vector<std::string>> Fields() const override { return {{"CurrentDailyQuestList"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Marks the quest about to be replaced, so the analytics of its removal tell a free retake from a paid one.
// The level 123 is the marker those analytics look for. Always succeeds.
class DailyQuestChangeRetakenRequest : public AUpdateProfileOperation {
public:
    static constexpr std::int32_t RETAKEN_PLAYER_LEVEL = 123;

    std::string QuestGUID;
    bool Retaken = false;
    bool RetakenForFree = false;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Takes the quest out of the list and gives its record back to the quest pool; a finished non-repeating
// beginner quest is remembered so it is not offered again. Always succeeds.
class DailyQuestRemoveRequest : public AUpdateProfileOperation {
public:
    std::string QuestGUID;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// Grants the quest's rewards and removes it. Fails for an unknown or already claimed quest.
class DailyQuestClaimRewardsRequest : public AUpdateProfileOperation {
public:
    std::string QuestGUID;
    std::function<void()> OnFail;
    std::function<void()> OnSuccess;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
};

// Removes the repeating quests once the day of the last repeating add has passed. Fails (nothing to save)
// before the first repeating add and on the same day.
class DailyQuestRemoveRepeatingRequest : public AUpdateProfileOperation {
public:
    std::function<void(const DataContainers::DailyQuestData&)> OnQuestOutdated;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
};

// Completes every open quest whose record was deleted, so the player can still claim it. Always succeeds.
class DailyQuestCompleteDeleted : public AUpdateProfileOperation {
public:
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

} // namespace VT::Requests
