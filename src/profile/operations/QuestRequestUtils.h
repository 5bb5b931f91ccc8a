#pragma once

#include "data/meta/DailyQuestServerData.h"
#include "data/profile/DailyQuestData.h"
#include "data/profile/ProfileData.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <cstdint>

namespace VT::Requests {

// The quest rules over the profile record: the quest model's answers for the same quest.
class QuestRequestUtils {
public:
    // The current quests whose quest record has the type.
    static std::int32_t GetQuestCount(const DataContainers::ProfileData& record, DataContainers::DailyQuestType type);
    static std::int32_t GetObjective(const DataContainers::DailyQuestData& quest);
    static DataContainers::DailyQuestDifficulty GetDifficultyType(const DataContainers::DailyQuestData& quest);
    static std::int32_t GetDifficultyId(const DataContainers::DailyQuestData& quest);
};

class QuestGiftRequestUtils {
public:
    // The gift type's amount at the gift's league stage; 0 (logged) without a gift record.
    static std::int32_t GetAmount(const DataContainers::DailyQuestGiftData& gift);
};

// Replaces the card rewards of the current quests that name a card still coming soon with a card of the
// same rarity the player can get (not hidden, not coming soon, unlocked by the best league reached). Always
// succeeds; a reward for which no card can be drawn is logged and kept.
class PlayerUpdateDailyQuestRewardsSet : public AUpdateProfileOperation {
public:
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

} // namespace VT::Requests
