#pragma once

// Brings an older profile record up to the current layout, one generation at a time.

#include "engine/reflect/Reflect.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::Requests {

// The nested operations of the upgrade that other features own: removing a daily quest and refreshing the
// weekly gift statistics. While one is not set its stand-in fails (logged): the record stays at its
// generation and the next login tries again. Soft-reset state.
class ProfileUpgradeSteps {
    VT_REFLECTABLE(ProfileUpgradeSteps);

public:
    using QuestRemoval = std::function<std::shared_ptr<AUpdateProfileOperation>(const std::string& questGuid)>;
    using WeeklyGiftsStats = std::function<std::shared_ptr<AUpdateProfileOperation>()>;

    static void SetQuestRemoval(QuestRemoval make) { _questRemoval = std::move(make); }
    static void SetWeeklyGiftsStats(WeeklyGiftsStats make) { _weeklyGiftsStats = std::move(make); }
    static std::shared_ptr<AUpdateProfileOperation> RemoveQuest(const std::string& questGuid);
    static std::shared_ptr<AUpdateProfileOperation> UpdateWeeklyGiftsStats();

private:
    static QuestRemoval _questRemoval;
    static WeeklyGiftsStats _weeklyGiftsStats;
};

class PlayerUpProfileRequest : public AUpdateProfileOperation {
public:
    static const std::vector<std::string> OLD_QUESTS;
    static constexpr std::int32_t LastGeneration = 6;

    // The tutorial stage the profile model shows.
    std::int32_t TutorialBigState = 0;

    // The card conversions of generations 0 and 5 (by the record's SerializationVersion).
    static void ConvertCardLevels(DataContainers::ProfileData& rod);
    // 1 below 421, 10 above 4199, else the rating's tenth of 4200 rounded half to even, within 1..10.
    static std::int32_t BotRatingOf(std::int64_t realRating);

    std::optional<std::vector<std::string>> Fields() const override;
    std::optional<std::string> SenderType() const override { return FullClassName(); }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
    Engine::Task<> RemoveOldQuests(DataContainers::ProfileData& rod, bool& removed);
};

} // namespace VT::Requests
