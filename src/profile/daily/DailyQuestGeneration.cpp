/*
 * Hands out quests to the player, one nested request per quest, and swaps a standard quest for
 * another at a price in gems. The day's run refreshes the three timed pools, fills a new profile,
 * then tops up special, beginner and standard quests through DailyQuestAddRequest. That request
 * filters the records by the player's state, picks one, builds its rewards and writes it into the
 * profile's list. The retake runs the same request with Retake set. Pools and date stamps in
 * ProfileData are shared between these steps, so their order matters.
 */
#include "profile/daily/DailyQuestGeneration.h"

#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "core/util/TimeUtils.h"
#include "data/profile/ProfileData.h"
#include "data/registry/RegistryData.h"
#include "engine/math/Random.h"
#include "engine/math/Uuid.h"
#include "profile/daily/DailyGrants.h"
#include "profile/daily/DailyQuestOperations.h"
#include "profile/model/CardsChecker.h"
#include "profile/model/DailyQuestModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/CurrencyRequestUtils.h"
#include "profile/operations/Formulas.h"
#include "profile/operations/ProfileFlagOperations.h"
#include "profile/operations/QuestRequestUtils.h"
#include "profile/operations/ServerClock.h"
#include "profile/operations/TimedPoolRequestUtils.h"

#include <algorithm>
#include <random>

namespace VT::Requests {

using DataContainers::AimingType;
using DataContainers::CardCategory;
using DataContainers::DailyQuestCommonServerData;
using DataContainers::DailyQuestCondition;
using DataContainers::DailyQuestData;
using DataContainers::DailyQuestDifficulty;
using DataContainers::DailyQuestDifficultyServerData;
using DataContainers::DailyQuestGameMode;
using DataContainers::DailyQuestRewardData;
using DataContainers::DailyQuestRewardServerData;
using DataContainers::DailyQuestRewardType;
using DataContainers::DailyQuestServerData;
using DataContainers::DailyQuestType;
using DataContainers::ProfileData;

namespace {

using Quests = std::vector<std::shared_ptr<DailyQuestServerData>>;
using Difficulties = std::vector<std::shared_ptr<DailyQuestDifficultyServerData>>;
using Rewards = std::vector<std::shared_ptr<DailyQuestRewardServerData>>;

// The record in force; a blank one (no quests, no gifts) when the game data has none.
std::shared_ptr<DailyQuestCommonServerData> Common() {
    // The first record is the one in force. The blank record returned otherwise lets callers read
    // the result without a null check.
    auto common = RegistryData::GetDataList<DailyQuestCommonServerData>();
    if (common.empty()) {
        KLogger::LogError("[DailyQuest] there is no common quest data: no quest is counted for");
        return std::make_shared<DailyQuestCommonServerData>();
    }
    return common.front();
}

template <class F> Quests QuestsWhere(F keep) {
    Quests quests;
    for (auto& quest : RegistryData::GetDataList<DailyQuestServerData>()) {
        if (keep(*quest)) {
            // Moving the pointer out is right only while GetDataList gives each call a list of its
            // own; with a reference to the registry's list it would leave null entries behind for
            // the next caller.
            quests.push_back(std::move(quest));
        }
    }
    return quests;
}

template <class F> Difficulties DifficultiesWhere(F keep) {
    Difficulties difficulties;
    for (auto& difficulty : RegistryData::GetDataList<DailyQuestDifficultyServerData>()) {
        if (keep(*difficulty)) {
            difficulties.push_back(std::move(difficulty));
        }
    }
    return difficulties;
}

// The reward's amount for a stage, counted from 0. A missing list, a negative stage or one past
// the end gives 0: with amounts 10 and 20, stage 1 gives 20 and stage 2 gives 0. PoolRewards reads
// that 0 as "not offered at this stage".
std::int32_t AmountAt(const DailyQuestRewardServerData& reward, std::int32_t stage) {
    return reward.Amount && stage >= 0 && static_cast<std::size_t>(stage) < reward.Amount->size()
               ? (*reward.Amount)[static_cast<std::size_t>(stage)]
               : 0;
}

template <class F> Rewards PoolRewards(std::int32_t stage, F flag) {
    Rewards rewards;
    for (auto& reward : RegistryData::GetDataList<DailyQuestRewardServerData>()) {
        if (reward->UsedInPool && AmountAt(*reward, stage) > 0 && flag(*reward)) {
            rewards.push_back(std::move(reward));
        }
    }
    return rewards;
}

// A list that was never set contains nothing, so a profile without a completed list passes as one
// that has completed no quest.
bool Contains(const DataContainers::NullableList<std::string>& ids, const std::string& id) {
    return ids && std::find(ids->begin(), ids->end(), id) != ids->end();
}

// Compares the record's Id, not the GUID of the single quest, so one record can't be in the list
// twice for the callers that ask.
bool InList(const ProfileData& rod, const std::string& questId) {
    return rod.CurrentDailyQuestList &&
           std::any_of(rod.CurrentDailyQuestList->begin(), rod.CurrentDailyQuestList->end(),
                       [&](const DailyQuestData& quest) { return quest.Id == questId; });
}

// Whether the prerequisite names a record that takes part (exists, not deleted); others neither count
// nor block.
std::shared_ptr<DailyQuestServerData> LiveRecord(const std::string& id) {
    auto record = RegistryData::GetDataById<DailyQuestServerData>(id);
    return record && !record->Deleted ? record : nullptr;
}

} // namespace

// ---- the day's run ----

std::optional<Engine::Task<>> DailyQuestGetRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

// Leaving without onComplete means the run did not succeed. The record lists are read after the
// clock is ready, and one value of now serves every step, so a run that crosses midnight still
// works with a single date.
Engine::Task<> DailyQuestGetRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    co_await ServerClock::WaitInitialized();
    const DateTime now = ServerClock::Now();
    TimedPoolRequestUtils::UpdatePool(rod.CurrentDailyQuestPool, QuestsWhere([](const DailyQuestServerData& q) {
                                          return q.Type == DailyQuestType::Standart && !q.Deleted;
                                      }),
                                      now);
    // Beginner difficulty stays out of the pool here just as it does in the draw in
    // GetRandomStandardQuest; the two filters have to agree.
    TimedPoolRequestUtils::UpdatePool(rod.CurrentDifficultiesPool,
                                      DifficultiesWhere([](const DailyQuestDifficultyServerData& d) {
                                          return d.Difficulty != DailyQuestDifficulty::Beginner;
                                      }),
                                      now);
    // All pool rewards go in, whatever their stage or difficulty flags. PoolRewards narrows them
    // down later, for each draw.
    TimedPoolRequestUtils::UpdatePool(
        rod.CurrentRewardPool,
        [] {
            Rewards rewards;
            for (auto& reward : RegistryData::GetDataList<DailyQuestRewardServerData>()) {
                if (reward->UsedInPool) {
                    rewards.push_back(std::move(reward));
                }
            }
            return rewards;
        }(),
        now);

    // An empty stamp marks a profile that has had no quests yet. The stamp is set at once because
    // FillStandardQuests reads it further down: it then finds today's date and adds nothing on top
    // of the starting set.
    if (rod.DailyQuestsGetDateTime.empty()) {
        co_await InitQuests(rod, now);
        rod.DailyQuestsGetDateTime = TimeUtils::UtcToInnerTime(now);
    }
    bool special = false;
    co_await Add(rod, DailyQuestType::Special, now, &special);
    // The nested request completes even when no special quest fits, so a false value here does not
    // mean "no special quest today". It means that the nested operation itself did not succeed,
    // and the run stops before the new stamp is written.
    if (!special) {
        co_return;
    }
    co_await FillBeginnerQuests(rod, now);
    co_await FillStandardQuests(rod, now);
    // Must come after FillStandardQuests, which counts the days since the old stamp. Written
    // earlier, it would make that count 0 and no standard quest would be added.
    rod.DailyQuestsGetDateTime = TimeUtils::UtcToInnerTime(now);
    onComplete();
}

// A coroutine that takes its arguments by reference, so it has to be awaited in the expression
// that calls it, while the default strings and the caller's flag are still alive. With no specific
// ids the quest and difficulty are drawn at random.
Engine::Task<> DailyQuestGetRequest::Add(ProfileData& rod, DailyQuestType type, const DateTime& now, bool* succeeded,
                                         const std::string& specificId, const std::string& specificDifficultyId) {
    auto add = std::make_shared<DailyQuestAddRequest>();
    add->QuestType = type;
    add->Now = now;
    add->SpecificId = specificId;
    add->SpecificDifficultyId = specificDifficultyId;
    co_await ExecuteOther(add, rod, [succeeded](bool success) {
        if (succeeded) {
            *succeeded = success;
        }
    });
}

// Both lists are emptied first, so whatever they held is lost; this is only for a profile with an
// empty stamp.
Engine::Task<> DailyQuestGetRequest::InitQuests(ProfileData& rod, const DateTime& now) {
    rod.CurrentDailyQuestList.emplace();
    rod.CompletedBasicQuestList.emplace();
    const Quests beginners = QuestsWhere([](const DailyQuestServerData& q) {
        return q.Type == DailyQuestType::Beginner && q.Condition == DailyQuestCondition::TutorialCompleted &&
               !q.Deleted;
    });
    // The matching records only set the number of tries. Each try draws from every beginner quest
    // whose conditions hold, and adds nothing when none is left.
    for (std::size_t i = 0; i < beginners.size(); ++i) {
        co_await Add(rod, DailyQuestType::Beginner, now);
    }
    const auto common = Common();
    const auto& starters = common->StarterQuestIds;
    const auto& difficulties = common->StarterDifficultiesIds;
    // Starter quests take the first places and random ones the rest: with a count of 3 and two
    // starter ids, the third call passes an empty id and is drawn. A starter difficulty is used
    // only together with a starter id at the same index; a shorter or missing list is no error.
    for (std::int32_t i = 0; i < common->StandartQuestCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const std::string id = starters && index < starters->size() ? (*starters)[index] : std::string();
        const std::string difficulty =
            !id.empty() && difficulties && index < difficulties->size() ? (*difficulties)[index] : std::string();
        co_await Add(rod, DailyQuestType::Standart, now, nullptr, id, difficulty);
    }
}

// The count is taken once, so the loop makes a fixed number of tries: with 1 beginner quest held
// and 3 wanted, two. A try that finds no candidate is not repeated, which keeps the loop finite
// when the beginner quests run out.
Engine::Task<> DailyQuestGetRequest::FillBeginnerQuests(ProfileData& rod, const DateTime& now) {
    const std::int32_t count = QuestRequestUtils::GetQuestCount(rod, DailyQuestType::Beginner);
    for (std::int32_t i = count; i < Common()->BeginnerQuestCount; ++i) {
        co_await Add(rod, DailyQuestType::Beginner, now);
    }
}

Engine::Task<> DailyQuestGetRequest::FillStandardQuests(ProfileData& rod, const DateTime& now) {
    const DateTime last = TimeUtils::InnerTimeToUtc(rod.DailyQuestsGetDateTime).Date();
    if (!IgnoreChecks && now.Date() == last) {
        co_return;
    }
    // One standard quest is earned per calendar day since the last run, up to the wanted count.
    // Last run on the 3rd and now the 6th gives 3 tries; with 2 of 3 quests held, the first try
    // fills the list and the second turn breaks off. Dates are compared without the time, so 23:50
    // to 00:10 counts as a day. A stamp in the future gives a negative number and no tries.
    const std::int32_t days = (now.Date() - last).Days();
    const std::int32_t wanted = Common()->StandartQuestCount;
    for (std::int32_t i = 0; i < days; ++i) {
        if (QuestRequestUtils::GetQuestCount(rod, DailyQuestType::Standart) >= wanted) {
            break;
        }
        co_await Add(rod, DailyQuestType::Standart, now);
    }
}

void DailyQuestGetRequest::OnOperationComplete(bool success) {
    if (success && OnSuccess) {
        OnSuccess();
    }
}

// ---- one quest ----

std::optional<Engine::Task<>> DailyQuestAddRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> DailyQuestAddRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    // Reseeds the engine's shared generator for every quest from the low 32 bits of the clock's
    // ticks, so any later user of Engine::Random goes on from this seed.
    Engine::Random::InitState(static_cast<int>(static_cast<std::uint32_t>(ServerClock::LocalNow().Ticks())));
    switch (QuestType) {
    case DailyQuestType::Special:
        AddSpecialQuest(rod);
        break;
    case DailyQuestType::Beginner:
        AddRandomBeginnerQuest(rod);
        break;
    case DailyQuestType::Standart:
        co_await AddRandomStandardQuest(rod);
        break;
    }
    // Reached whether or not a quest was added. A caller that must know has to find out another
    // way, as the retake does through OnSuccessForRetaken.
    onComplete();
}

// Tells whether the player's state satisfies the record's condition. A value the switch doesn't
// know ends in false, so a quest with a new condition stays hidden until a case is added here.
bool DailyQuestAddRequest::ConditionHolds(const ProfileData& rod, const DailyQuestServerData& quest) {
    const Models::CardsChecker cards(rod.GetCardsIds());
    switch (quest.Condition) {
    case DailyQuestCondition::None:
        return true;
    case DailyQuestCondition::TeamBattleUnlocked:
        // This condition looks at the level alone. The TeamBattleUnlocked flag is a separate test
        // in CheckConditions, tied to the game mode, so a quest with both needs both.
        return rod.Level >= 3;
    case DailyQuestCondition::HasGuild:
        return !rod.ClanId.empty();
    // The three rarities share one test: the player must own a card from the record's SpellTips.
    // The rarity itself is not looked at, and a missing list is passed on as an empty one.
    case DailyQuestCondition::HasRareCards:
    case DailyQuestCondition::HasEpicCards:
    case DailyQuestCondition::HasLegendaryCards:
        return cards.HasCardFromList(quest.SpellTips.value_or(std::vector<std::string>{}));
    case DailyQuestCondition::TutorialCompleted: {
        // Read from the profile model, as the tutorial keeps its state there; no model means no tutorial.
        Profile* holder = Profile::Instance();
        return !holder || !holder->CurrentProfile() || !holder->CurrentProfile()->HardTutorialIsActive();
    }
    case DailyQuestCondition::HadDirectionCards:
        return cards.HasCard(AimingType::Direction);
    case DailyQuestCondition::HasAroundCards:
        return cards.HasCard(AimingType::Around);
    case DailyQuestCondition::HasGroundCards:
        return cards.HasCard(AimingType::Ground);
    case DailyQuestCondition::HasSelfCards:
        return cards.HasCard(AimingType::Self);
    case DailyQuestCondition::HasUnitCards:
        return cards.HasCard(AimingType::Unit);
    case DailyQuestCondition::HasConicCards:
        return cards.HasCard(AimingType::Conic);
    case DailyQuestCondition::HasCardsGreaterThan5Mana:
        return cards.HasCardWithManaGreaterThan(5);
    case DailyQuestCondition::HasCardsLessThan4Mana:
        return cards.HasCardWithManaLessThan(4);
    case DailyQuestCondition::HasRepulsiveCard:
        return cards.HasRepulsiveCard();
    case DailyQuestCondition::HasHealingCard:
        return cards.HasHealingCard();
    case DailyQuestCondition::HasShieldCard:
        return cards.HasShieldCard();
    case DailyQuestCondition::HasDisableCard:
        return cards.HasDisableCard();
    case DailyQuestCondition::HasDamageCategoryCards:
        return cards.HasCard(CardCategory::Damage);
    case DailyQuestCondition::HasControlCategoryCards:
        return cards.HasCard(CardCategory::Control);
    case DailyQuestCondition::HasSustainCategoryCards:
        return cards.HasCard(CardCategory::Sustain);
    case DailyQuestCondition::HasMobilityCategoryCards:
        return cards.HasCard(CardCategory::Mobility);
    }
    return false;
}

// Removes null records and those the player can't get now. It works on drawn candidates only; a
// quest named by SpecificId does not depend on the outcome of these tests in Pick or
// GetRandomStandardQuest.
void DailyQuestAddRequest::CheckConditions(const ProfileData& rod, Quests& candidates) const {
    const auto blocked = [&](const DailyQuestServerData& quest) {
        if (!ConditionHolds(rod, quest)) {
            return true;
        }
        // At least AfterAnyCount of the listed quests must be completed, and deleted ones don't
        // count even when completed. With A, B and C listed, a count of 2, A and B completed and B
        // deleted, done is 1 and the quest is blocked.
        if (quest.AfterAny) {
            std::int32_t done = 0;
            for (const auto& id : *quest.AfterAny) {
                done += LiveRecord(id) && Contains(rod.CompletedBasicQuestList, id) ? 1 : 0;
            }
            if (done < quest.AfterAnyCount) {
                return true;
            }
        }
        // Every live prerequisite must be completed. Deleted or unknown ones are skipped, so a
        // list made up only of those blocks nothing.
        if (quest.AfterAll && std::any_of(quest.AfterAll->begin(), quest.AfterAll->end(), [&](const std::string& id) {
                return LiveRecord(id) && !Contains(rod.CompletedBasicQuestList, id);
            })) {
            return true;
        }
        if (!rod.TeamBattleUnlocked && quest.GameMode == DailyQuestGameMode::TeamBattle) {
            return true;
        }
        // One stamp serves all repeating quests, so taking one blocks the others too until the
        // date changes. Taken on the 4th at 23:00, it gives 0 days that evening and 1 day on the
        // 5th at 01:00, when they are open again. An empty stamp blocks nothing.
        return quest.Repeating && !rod.RepeatingDailyQuestsGetDateTime.empty() &&
               (Now.Date() - TimeUtils::InnerTimeToUtc(rod.RepeatingDailyQuestsGetDateTime).Date()).Days() <= 0;
    };
    std::erase_if(candidates, [&](const auto& quest) { return !quest || blocked(*quest); });
}

// A specific id wins over the candidates and is not checked against them; if its record is missing
// the answer is null, with no random quest in its place. Null also means that there were no
// candidates.
std::shared_ptr<DailyQuestServerData> DailyQuestAddRequest::Pick(const Quests& candidates) const {
    if (!SpecificId.empty()) {
        auto record = RegistryData::GetDataById<DailyQuestServerData>(SpecificId);
        if (!record) {
            KLogger::LogErrorFormat("[DailyQuestAddRequest] the quest record \"{0}\" is missing", SpecificId);
        }
        return record;
    }
    if (candidates.empty()) {
        return nullptr;
    }
    // The milliseconds run from 0 to 999. This generator turns a seed of 0 into 1, so without the
    // added 1 the first two milliseconds would give the same pick.
    std::minstd_rand generator(static_cast<std::uint32_t>(ServerClock::LocalNow().Millisecond()) + 1U);
    std::uniform_int_distribution<std::size_t> index(0, candidates.size() - 1);
    return candidates[index(generator)];
}

void DailyQuestAddRequest::AddRandomBeginnerQuest(ProfileData& rod) {
    // Completed quests are left out for good, so a beginner quest comes once per profile.
    Quests candidates = QuestsWhere([&](const DailyQuestServerData& q) {
        return q.Type == DailyQuestType::Beginner && !q.Deleted && !Contains(rod.CompletedBasicQuestList, q.Id) &&
               !InList(rod, q.Id);
    });
    CheckConditions(rod, candidates);
    auto record = Pick(candidates);
    auto difficulty = DifficultiesWhere([](const auto& d) { return d.Difficulty == DailyQuestDifficulty::Beginner; });
    if (!record) {
        return;
    }
    if (difficulty.empty()) {
        KLogger::LogError("[DailyQuestAddRequest] there is no beginner difficulty: no beginner quest is added");
        return;
    }
    // No rewards are drawn for a beginner quest: it carries the record's guaranteed ones and, if
    // the difficulty grants them, quest points.
    DailyQuestData quest = CreateQuest(*record, rod, difficulty.front()->Id, {});
    (rod.CurrentDailyQuestList ? *rod.CurrentDailyQuestList : rod.CurrentDailyQuestList.emplace())
        .push_back(std::move(quest));
}

void DailyQuestAddRequest::AddSpecialQuest(ProfileData& rod) {
    // Only repeating quests may come back after completion; neither kind is added while it is
    // still in the list.
    Quests candidates = QuestsWhere([&](const DailyQuestServerData& q) {
        return q.Type == DailyQuestType::Special && !q.Deleted &&
               (q.Repeating || !Contains(rod.CompletedBasicQuestList, q.Id)) && !InList(rod, q.Id);
    });
    CheckConditions(rod, candidates);
    if (candidates.empty()) {
        return;
    }
    auto record = Pick(candidates);
    auto difficulty = DifficultiesWhere([](const auto& d) { return d.Difficulty == DailyQuestDifficulty::Medium; });
    if (!record) {
        return;
    }
    if (difficulty.empty()) {
        KLogger::LogError("[DailyQuestAddRequest] there is no medium difficulty: no special quest is added");
        return;
    }
    // DrawRewards changes the reward pool, so it waits until both the record and the difficulty
    // are known to exist.
    const auto rewards = DrawRewards(rod, PoolRewards(DailyGrants::GlobalStage(rod), [](const auto&) { return true; }),
                                     difficulty.front()->RewardCount);
    DailyQuestData quest = CreateQuest(*record, rod, difficulty.front()->Id, rewards);
    // This is the stamp that CheckConditions reads; without it a repeating quest could be handed
    // out again on the same day.
    if (record->Repeating) {
        rod.RepeatingDailyQuestsGetDateTime = TimeUtils::UtcToInnerTime(Now);
    }
    (rod.CurrentDailyQuestList ? *rod.CurrentDailyQuestList : rod.CurrentDailyQuestList.emplace())
        .push_back(std::move(quest));
}

// Builds a standard quest without putting it in the list, which is left to AddRandomStandardQuest.
// No value means there was no record or no difficulty to use. The replaced difficulty, null
// outside a retake, is handed to the difficulty draw.
std::optional<DailyQuestData>
DailyQuestAddRequest::GetRandomStandardQuest(ProfileData& rod,
                                             std::shared_ptr<DailyQuestDifficultyServerData> replaced) {
    const auto& delayed = rod.CurrentDailyQuestPool.DelayedItemsData;
    // Unlike the other two kinds, standard quests are not checked against the current or completed
    // lists here. What keeps one out is its entry among the pool's delayed items.
    Quests candidates = QuestsWhere([&](const DailyQuestServerData& q) {
        return q.Type == DailyQuestType::Standart && !q.Deleted &&
               !(delayed && std::any_of(delayed->begin(), delayed->end(),
                                        [&](const auto& item) { return StringExtensions::strcmpic(item.Key, q.Id); }));
    });
    CheckConditions(rod, candidates);
    const auto common = Common();
    std::shared_ptr<DailyQuestServerData> record =
        SpecificId.empty() ? nullptr : RegistryData::GetDataById<DailyQuestServerData>(SpecificId);
    // Unlike in Pick, a specific id without a record falls back to a random draw, so an outdated
    // starter id still yields a quest.
    if (!record) {
        record = Formulas::GetRandomDailyQuest(candidates, rod.CurrentDailyQuestPool,
                                               static_cast<float>(common->QuestSigma), Now);
    }
    std::shared_ptr<DailyQuestDifficultyServerData> difficulty =
        SpecificDifficultyId.empty() ? nullptr
                                     : RegistryData::GetDataById<DailyQuestDifficultyServerData>(SpecificDifficultyId);
    if (!difficulty) {
        difficulty = Formulas::GetRandomDailyQuestDifficulty(
            DifficultiesWhere([](const auto& d) { return d.Difficulty != DailyQuestDifficulty::Beginner; }),
            rod.CurrentDifficultiesPool, static_cast<float>(common->DifficultySigma), Now, std::move(replaced));
    }
    if (!record) {
        return std::nullopt;
    }
    if (!difficulty) {
        KLogger::LogError("[DailyQuestAddRequest] there is no standard difficulty: no standard quest is added");
        return std::nullopt;
    }
    const DailyQuestDifficulty level = difficulty->Difficulty;
    const auto rewards = DrawRewards(rod,
                                     PoolRewards(DailyGrants::GlobalStage(rod),
                                                 [level](const DailyQuestRewardServerData& r) {
                                                     // Beginner shares the easy rewards; the random draw
                                                     // leaves that difficulty out, but a specific id can
                                                     // still name it. Hard takes the medium rewards as
                                                     // well as its own.
                                                     switch (level) {
                                                     case DailyQuestDifficulty::Beginner:
                                                     case DailyQuestDifficulty::Easy:
                                                         return r.UsedInEasyDifficulty;
                                                     case DailyQuestDifficulty::Medium:
                                                         return r.UsedInMediumDifficulty;
                                                     case DailyQuestDifficulty::Hard:
                                                         return r.UsedInHardDifficulty || r.UsedInMediumDifficulty;
                                                     }
                                                     return false;
                                                 }),
                                     difficulty->RewardCount);
    return CreateQuest(*record, rod, difficulty->Id, rewards);
}

// Draws up to count different rewards and may return fewer. With 2 candidates and a count of 3,
// the third draw repeats a reward, the shortage is logged and 2 are returned. An empty candidate
// list gives an empty result.
std::vector<DailyQuestRewardData> DailyQuestAddRequest::DrawRewards(ProfileData& rod, const Rewards& candidates,
                                                                    std::int32_t count) const {
    std::vector<std::string> ids;
    for (const auto& reward : candidates) {
        ids.push_back(reward->Id);
    }
    TimedPoolRequestUtils::ResetTimeIfNotUsed(rod.CurrentRewardPool, ids, Now);
    const std::int32_t stage = DailyGrants::GlobalStage(rod);
    const float sigma = static_cast<float>(Common()->RewardSigma);
    std::vector<std::string> drawn;
    std::vector<DailyQuestRewardData> rewards;
    for (std::int32_t i = 0; i < count; ++i) {
        auto reward = Formulas::GetRandomDailyQuestReward(candidates, drawn, rod.CurrentRewardPool, sigma, Now);
        // The draw weighs drawn rewards 0, yet with every reward drawn it still answers one of them.
        if (!reward || std::find(drawn.begin(), drawn.end(), reward->Id) != drawn.end()) {
            KLogger::LogErrorFormat("[DailyQuestAddRequest] only {0} distinct rewards of {1} can be drawn", i, count);
            break;
        }
        // Noted before the card is looked up, so a reward whose card can't be found isn't drawn
        // again for this quest.
        drawn.push_back(reward->Id);
        DailyQuestRewardData& entry = rewards.emplace_back();
        entry.Id = reward->Id;
        // Set before the item id, because the currency's item depends on the amount. Candidates
        // from PoolRewards were filtered by the same stage, so the amount is above 0.
        entry.Amount = AmountAt(*reward, stage);
        if (reward->Type == DailyQuestRewardType::Currency) {
            entry.ItemId = reward->GetCurrencyItemId(entry.Amount);
        } else if (reward->Type == DailyQuestRewardType::Card) {
            auto card = DailyGrants::ObtainableCard(rod, reward->CardRarity);
            if (!card) {
                KLogger::LogErrorFormat("[DailyQuestAddRequest] no card can be drawn for the reward \"{0}\"",
                                        reward->Id);
                // Takes back the entry just added, and the reference to it dies with it, so the
                // loop must move on at once. The turn is spent, and the quest ends up with one
                // reward fewer.
                rewards.pop_back();
                continue;
            }
            entry.ItemId = card->Id;
        } else {
            entry.ItemId = reward->ItemId;
        }
    }
    return rewards;
}

// Joins the rewards in a fixed order: guaranteed, then drawn, then quest points. The profile is
// written to directly only for a retake, to stamp its time. RewardData is always set here, which
// AddRandomStandardQuest relies on when it reads it.
DailyQuestData DailyQuestAddRequest::CreateQuest(const DailyQuestServerData& record, ProfileData& rod,
                                                 const std::string& difficultyId,
                                                 const std::vector<DailyQuestRewardData>& extra) const {
    DailyQuestData quest;
    quest.GUID = Engine::Uuid::NewV4().ToString();
    quest.Id = record.Id;
    quest.CreatedAt = TimeUtils::UtcToInnerTime(Now);
    quest.DifficultyId = difficultyId;
    auto& rewards = quest.RewardData.emplace();
    for (const auto& guaranteed : record.GuaranteedRewards.value_or(std::vector<DailyQuestRewardData>{})) {
        auto reward = RegistryData::GetDataById<DailyQuestRewardServerData>(guaranteed.Id);
        if (!reward) {
            KLogger::LogErrorFormat("[DailyQuestAddRequest] the reward record \"{0}\" of quest \"{1}\" is missing",
                                    guaranteed.Id, record.Id);
            continue;
        }
        DailyQuestRewardData entry;
        entry.Id = reward->Id;
        entry.Amount = guaranteed.Amount;
        // The reward record's item comes first and the quest's own entry second. A card reward
        // that names neither gets an obtainable card, or an empty id when there is none. For
        // currency the item is worked out anew from the amount, whatever was named.
        entry.ItemId = reward->ItemId.empty() ? guaranteed.ItemId : reward->ItemId;
        if (entry.ItemId.empty() && reward->Type == DailyQuestRewardType::Card) {
            auto card = DailyGrants::ObtainableCard(rod, reward->CardRarity);
            entry.ItemId = card ? card->Id : std::string();
        }
        if (reward->Type == DailyQuestRewardType::Currency) {
            entry.ItemId = reward->GetCurrencyItemId(entry.Amount);
        }
        rewards.push_back(std::move(entry));
    }
    rewards.insert(rewards.end(), extra.begin(), extra.end());

    std::shared_ptr<DailyQuestRewardServerData> points;
    for (auto& reward : RegistryData::GetDataList<DailyQuestRewardServerData>()) {
        if (reward->Type == DailyQuestRewardType::QuestPoint) {
            points = std::move(reward);
            break;
        }
    }
    auto difficulty = RegistryData::GetDataById<DailyQuestDifficultyServerData>(difficultyId);
    // Points from the difficulty are added only if the quest doesn't already grant some. With 5
    // points set, a guaranteed entry of 2 points stays as it is and nothing is added, while an
    // entry of 0 doesn't count and the 5 are added.
    if (points && difficulty && difficulty->QuestPoints > 0 &&
        std::none_of(rewards.begin(), rewards.end(), [&](const DailyQuestRewardData& reward) {
            return StringExtensions::strcmpic(reward.Id, points->Id) && reward.Amount >= 1;
        })) {
        DailyQuestRewardData entry;
        entry.Id = points->Id;
        entry.Amount = difficulty->QuestPoints;
        entry.ItemId = difficulty->CurrencyItemId;
        rewards.push_back(std::move(entry));
    }
    if (Retake) {
        rod.DailyQuestsRerollDateTime = TimeUtils::UtcToInnerTime(Now);
    }
    quest.PlayerLevel = rod.Level;
    quest.Retaken = Retake;
    quest.RetakenGUID = RetakenQuestGUID;
    return quest;
}

// Adds the new quest, or puts it where the retaken one was, and then updates the pools. If the
// retaken GUID is not in the list, the quest is simply added.
Engine::Task<> DailyQuestAddRequest::AddRandomStandardQuest(ProfileData& rod) {
    std::optional<std::size_t> oldIndex;
    std::shared_ptr<DailyQuestDifficultyServerData> replaced;
    if (Retake && rod.CurrentDailyQuestList) {
        const auto& quests = *rod.CurrentDailyQuestList;
        auto old = std::find_if(quests.begin(), quests.end(),
                                [&](const DailyQuestData& q) { return q.GUID == RetakenQuestGUID; });
        if (old != quests.end()) {
            oldIndex = static_cast<std::size_t>(old - quests.begin());
            replaced = RegistryData::GetDataById<DailyQuestDifficultyServerData>(old->DifficultyId);
        }
    }
    // Made before the old quest is removed, so a draw that finds nothing leaves the player's list
    // as it was.
    std::optional<DailyQuestData> quest = GetRandomStandardQuest(rod, replaced);
    if (!quest) {
        co_return;
    }
    auto& quests = rod.CurrentDailyQuestList ? *rod.CurrentDailyQuestList : rod.CurrentDailyQuestList.emplace();
    // Without a retake the quest goes in just before the last one: A, B, C becomes A, B, new, C.
    std::size_t position = quests.empty() ? 0 : quests.size() - 1;
    if (oldIndex) {
        position = *oldIndex;
        auto remove = std::make_shared<DailyQuestRemoveRequest>();
        remove->QuestGUID = RetakenQuestGUID;
        co_await ExecuteOther(remove, rod);
    }
    // Fetched again and the position capped, since the removal has changed the list. Retaking C in
    // A, B, C gives position 2; the list then holds 2 quests and the new one goes to the end.
    auto& list = *rod.CurrentDailyQuestList;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(position, list.size())), *quest);
    // The pools are updated only once the quest is in the list, so a failed draw does not use up a
    // quest, its difficulty or its rewards.
    TimedPoolRequestUtils::RemoveFromQueue(rod.CurrentDailyQuestPool, quest->Id, Now);
    TimedPoolRequestUtils::ResetTimeInQueue(rod.CurrentDifficultiesPool, quest->DifficultyId, Now);
    for (const auto& reward : *quest->RewardData) {
        if (RegistryData::GetDataById<DailyQuestRewardServerData>(reward.Id)) {
            TimedPoolRequestUtils::ResetTimeInQueue(rod.CurrentRewardPool, reward.Id, Now);
        }
    }
    if (OnSuccessForRetaken) {
        OnSuccessForRetaken(*quest);
    }
}

// ---- the retake ----

std::optional<Engine::Task<>> DailyQuestRetakeRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> DailyQuestRetakeRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    // Points into the profile's list, so it may be read only before the first co_await. Later on
    // the nested request removes that very quest and the pointer no longer holds.
    const DailyQuestData* old = nullptr;
    if (rod.CurrentDailyQuestList) {
        for (const auto& quest : *rod.CurrentDailyQuestList) {
            if (quest.GUID == QuestGUID) {
                old = &quest;
                break;
            }
        }
    }
    if (!old) {
        KLogger::LogError("GAME_LOG: DailyQuestRetakeRequest. DailyQuestClientData with id: " + QuestGUID + " is null");
        co_return;
    }
    auto record = RegistryData::GetDataById<DailyQuestServerData>(old->Id);
    if (!record) {
        KLogger::LogError("GAME_LOG: DailyQuestRetakeRequest. DailyQuestServerData with id: " + QuestGUID + " is null");
        co_return;
    }
    // A completed quest and any quest that isn't standard can't be swapped. The request ends
    // without calling OnFail, which is kept for missing gems.
    if (old->Completed || record->Type != DailyQuestType::Standart) {
        co_return;
    }
    co_await ServerClock::WaitInitialized();
    const DateTime now = ServerClock::Now();
    const auto common = Common();
    const std::int32_t price = common->RetakePrice;
    // OnFail gets the number of gems missing: a price of 50 with 30 held gives 20. The list has
    // not been touched at this point.
    if (!ForFree && rod.Gems < price) {
        if (OnFail) {
            OnFail(price - rod.Gems);
        }
        co_return;
    }
    auto add = std::make_shared<DailyQuestAddRequest>();
    add->QuestType = DailyQuestType::Standart;
    add->Now = now;
    add->Retake = true;
    add->ForFree = ForFree;
    add->RetakenQuestGUID = QuestGUID;
    // Keeps a copy of the new quest. It is the proof that one was made, and its GUID finds the
    // quest again in the list and in the profile model.
    add->OnSuccessForRetaken = [this](const DailyQuestData& quest) { _questData = quest; };
    bool added = false;
    co_await ExecuteOther(add, rod, [&added](bool success) { added = success; });
    // Success of the nested request alone isn't enough, as it also completes when nothing could be
    // drawn. Leaving here means no gems are taken for a swap that didn't happen.
    if (!added || !_questData) {
        co_return;
    }
    if (!ForFree) {
        // The log and the analytics come before the gems are deducted, so the balance logged is
        // the one before the payment. The analytics request is given new totals, not increments,
        // hence the sums with the current values.
        CurrencyRequestUtils::SendCurrencyChangeLog(rod, CurrencyRequestUtils::Gems, CurrencyAction::spent, price,
                                                    rod.Gems, common->Id, std::nullopt, std::nullopt,
                                                    DailyGrants::WINDOW);
        auto analytics = std::make_shared<UpdateAnalyticsDataRequest>();
        analytics->CountOfferInGame = rod.AnalyticsData.CountOfferInGame + 1;
        analytics->SpentOfferInGame = rod.AnalyticsData.SpentOfferInGame + static_cast<float>(price);
        analytics->LastOfferInGame = static_cast<std::int32_t>(TimeUtils::UtcToUnixSeconds(now));
        co_await ExecuteOther(analytics, rod);
        rod.Gems -= price;
    }
    // The quest in the profile's list is marked, not the copy in _questData, which keeps the
    // values it was made with.
    for (auto& quest : *rod.CurrentDailyQuestList) {
        if (quest.GUID == _questData->GUID) {
            quest.IsNew = false;
            quest.Received = true;
        }
    }
    onComplete();
}

// OnSuccess receives the model from the current profile, not the raw data. If there is no profile,
// or no model with the new GUID, the callback isn't called although the swap succeeded.
void DailyQuestRetakeRequest::OnOperationComplete(bool success) {
    if (!success || !OnSuccess || !_questData) {
        return;
    }
    Profile* holder = Profile::Instance();
    if (!holder || !holder->CurrentProfile()) {
        return;
    }
    for (const auto& model : holder->CurrentProfile()->CurrentDailyQuestList().Value()) {
        if (model && model->GUID == _questData->GUID) {
            OnSuccess(model);
            return;
        }
    }
}

} // namespace VT::Requests
