/*
 * Answers quest and gift questions for stored profile data by passing the stored ids, difficulty
 * and level to the quest and gift models, so the rules themselves stay in those models. It also
 * holds an operation that walks the current quests' rewards and swaps coming-soon cards in place.
 * That operation runs synchronously and completes whether or not anything was swapped.
 */
#include "profile/operations/QuestRequestUtils.h"

#include "core/util/KLogger.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "profile/model/DailyQuestModels.h"
#include "profile/operations/Formulas.h"

#include <memory>
#include <vector>

namespace VT::Requests {

using DataContainers::CardServerData;
using Models::DailyQuestRules;

// An absent quest list gives 0, and a quest whose record cannot be found is not counted for any
// type.
std::int32_t QuestRequestUtils::GetQuestCount(const DataContainers::ProfileData& record,
                                              DataContainers::DailyQuestType type) {
    std::int32_t count = 0;
    if (record.CurrentDailyQuestList) {
        for (const auto& quest : *record.CurrentDailyQuestList) {
            auto questRecord = DailyQuestRules::QuestRecord(quest.Id);
            count += questRecord && questRecord->Type == type ? 1 : 0;
        }
    }
    return count;
}

// The level comes from the quest entry rather than from the profile, so a later level-up of the
// player does not alter the input used here.
std::int32_t QuestRequestUtils::GetObjective(const DataContainers::DailyQuestData& quest) {
    return DailyQuestRules::Objective(quest.Id, quest.DifficultyId, quest.PlayerLevel);
}

DataContainers::DailyQuestDifficulty QuestRequestUtils::GetDifficultyType(const DataContainers::DailyQuestData& quest) {
    return DailyQuestRules::DifficultyType(quest.DifficultyId);
}

std::int32_t QuestRequestUtils::GetDifficultyId(const DataContainers::DailyQuestData& quest) {
    return DailyQuestRules::DifficultyId(quest.Id, quest.DifficultyId);
}

std::int32_t QuestGiftRequestUtils::GetAmount(const DataContainers::DailyQuestGiftData& gift) {
    auto record = Models::DailyQuestGiftModel::GiftRecord(gift.Id);
    return record ? record->GetAmount(gift.LeagueGlobalStageId) : 0;
}

std::optional<Engine::Task<>> PlayerUpdateDailyQuestRewardsSet::UpdateProfile(DataContainers::ProfileData& rod,
                                                                              UpdateComplete onComplete) {
    if (rod.CurrentDailyQuestList) {
        // Quests and rewards are taken by reference so that the new card id lands in the profile
        // record itself.
        for (auto& quest : *rod.CurrentDailyQuestList) {
            if (!quest.RewardData) {
                continue;
            }
            for (auto& reward : *quest.RewardData) {
                auto card = RegistryData::GetDataById<CardServerData>(reward.ItemId);
                // Rewards whose id matches no card, as well as cards already released, are left as
                // they are.
                if (!card || !card->IsComingSoon()) {
                    continue;
                }
                // The list is rebuilt for each reward because it depends on that reward's rarity.
                // A card drawn for one reward therefore stays a candidate for the next.
                std::vector<std::shared_ptr<CardServerData>> candidates;
                for (auto& candidate : RegistryData::GetDataList<CardServerData>()) {
                    // The league limit is inclusive: with a best league of 4, a card unlocked in
                    // league 4 qualifies and one unlocked in league 5 does not.
                    if (!candidate->Hide() && !candidate->IsComingSoon() && candidate->Rarity() == card->Rarity() &&
                        candidate->UnlockedInLeague() <= rod.MaxAchievedLeagueId) {
                        candidates.push_back(std::move(candidate));
                    }
                }
                auto drawn = Formulas::GetRandomCardReward(candidates, rod, card->Rarity());
                if (!drawn) {
                    KLogger::LogErrorFormat("[PlayerUpdateDailyQuestRewardsSet] no card can replace the coming-soon "
                                            "reward \"{0}\" of quest \"{1}\": the reward is kept",
                                            reward.ItemId, quest.Id);
                    continue;
                }
                // Only the card id changes; the reward's other fields keep their values.
                reward.ItemId = drawn->Id;
            }
        }
    }
    onComplete();
    return std::nullopt;
}

} // namespace VT::Requests
