/*
 * Fills the quest, reward and gift models from their records, answers quest questions from the
 * game data, builds the quest description and orders the quest list. The models keep ids and look
 * the game record up again at each question, so a missing record is logged each time and a
 * fallback is answered. Setting the observed members comes after the plain ones in both updates,
 * so code reacting to them reads current ids. The comparer takes its collator from the current
 * culture once, at construction.
 */
#include "profile/model/DailyQuestModels.h"

#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "core/util/TimeUtils.h"
#include "data/localization/Localization.h"
#include "data/registry/RegistryData.h"
#include "engine/reflect/TypeBuilder.h"
#include "profile/model/ModelUtils.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <limits>

namespace VT::Models {

using DataContainers::DailyQuestDifficulty;
using DataContainers::DailyQuestType;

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

// The single lookup behind the quest rules and the model's quest flags. It logs a missing record
// itself, so callers only have to handle null and need no message of their own.
std::shared_ptr<DataContainers::DailyQuestServerData> DailyQuestRules::QuestRecord(std::string_view questId) {
    auto quest = RegistryData::GetDataById<DataContainers::DailyQuestServerData>(questId);
    if (!quest) {
        KLogger::LogErrorFormat("[DailyQuest] quest \"{0}\" has no game data", questId);
    }
    return quest;
}

DailyQuestType DailyQuestRules::QuestType(std::string_view questId) {
    auto quest = QuestRecord(questId);
    return quest ? quest->Type : DailyQuestType::Special;
}

DailyQuestDifficulty DailyQuestRules::DifficultyType(std::string_view difficultyId) {
    auto difficulty = RegistryData::GetDataById<DataContainers::DailyQuestDifficultyServerData>(difficultyId);
    if (!difficulty) {
        KLogger::LogErrorFormat("[DailyQuest] difficulty \"{0}\" has no game data", difficultyId);
        return DailyQuestDifficulty::Beginner;
    }
    return difficulty->Difficulty;
}

// A missing quest answers 0 without looking up the difficulty, so only the quest is logged. With
// the quest present and the difficulty missing, the quest is asked for its Beginner objective.
std::int32_t DailyQuestRules::Objective(std::string_view questId, std::string_view difficultyId,
                                        std::int32_t playerLevel) {
    auto quest = QuestRecord(questId);
    return quest ? quest->GetObjective(DifficultyType(difficultyId), playerLevel) : 0;
}

std::int32_t DailyQuestRules::MinimalRequirement(std::string_view questId, std::string_view difficultyId,
                                                 std::int32_t playerLevel) {
    auto quest = QuestRecord(questId);
    return quest ? quest->GetMinimalRequirement(DifficultyType(difficultyId), playerLevel) : 0;
}

std::int32_t DailyQuestRules::DifficultyId(std::string_view questId, std::string_view difficultyId) {
    auto quest = QuestRecord(questId);
    return quest ? quest->GetDifficultyID(DifficultyType(difficultyId)) : 0;
}

void DailyQuestRewardModel::UpdateFrom(const DataContainers::IDailyQuestRewardData& data) {
    Id = data.GetId();
    Amount = data.GetAmount();
    ItemId = data.GetItemId();
}

// Keep the observed members after the plain ones. Among themselves they change one at a time:
// while Completed is being set, Progress, Claimed and the rewards still hold the earlier values.
void DailyQuestModel::UpdateFrom(const DataContainers::IDailyQuestData& data) {
    GUID = data.GetGUID();
    Id = data.GetId();
    DifficultyId = data.GetDifficultyId();
    CreatedAt = TimeUtils::InnerTimeToUtc(data.GetCreatedAt());
    // Both times are converted here, so Compare can order completed quests by the stored dates
    // directly.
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

// Only the first common record is read; further ones would have no effect.
std::int32_t DailyQuestModel::RetakePrice() {
    auto common = RegistryData::GetDataList<DataContainers::DailyQuestCommonServerData>();
    if (common.empty()) {
        KLogger::LogError("[DailyQuest] there is no common quest data: a retake cannot be priced");
        return std::numeric_limits<std::int32_t>::max();
    }
    return common.front()->RetakePrice;
}

DailyQuestType DailyQuestModel::GetQuestType() const {
    return DailyQuestRules::QuestType(Id);
}

// A quest without a record answers false, as does IsTime.
bool DailyQuestModel::ForceSend() const {
    auto quest = DailyQuestRules::QuestRecord(Id);
    return quest && quest->ForceSend;
}

bool DailyQuestModel::IsTime() const {
    auto quest = DailyQuestRules::QuestRecord(Id);
    return quest && quest->IsTime;
}

DailyQuestDifficulty DailyQuestModel::GetDifficultyType() const {
    return DailyQuestRules::DifficultyType(DifficultyId);
}

// Uses the level stored with the quest rather than the player's present one, so gaining a level
// does not move the target of a quest already given.
std::int32_t DailyQuestModel::GetObjective() const {
    return DailyQuestRules::Objective(Id, DifficultyId, PlayerLevel);
}

std::int32_t DailyQuestModel::GetMinimalRequirement() const {
    return DailyQuestRules::MinimalRequirement(Id, DifficultyId, PlayerLevel);
}

std::int32_t DailyQuestModel::GetDifficultyId() const {
    return DailyQuestRules::DifficultyId(Id, DifficultyId);
}

// Returns an empty text when the quest record is missing. Otherwise the three arguments are
// prepared first and the localized description is formatted last.
std::string DailyQuestModel::GetLocalizedDescription() const {
    auto quest = DailyQuestRules::QuestRecord(Id);
    if (!quest) {
        return {};
    }
    const std::int32_t objective = GetObjective();
    std::string first = std::to_string(objective);
    if (quest->IsTime) {
        // Minutes and seconds of the span; whole hours are not shown.
        const TimeSpan span = TimeSpan::FromSeconds(objective);
        first.clear();
        // A zero part is left out, and the space is added only between two parts: 150 seconds give
        // 2 minutes and 30 seconds, 120 give the minutes alone and 45 the seconds alone.
        if (span.Minutes() > 0) {
            first += std::to_string(span.Minutes()) + Localization::GetText("TIME_MINUTE");
        }
        if (span.Seconds() > 0) {
            if (span.Minutes() > 0) {
                first += " ";
            }
            first += std::to_string(span.Seconds()) + Localization::GetText("TIME_SECOND");
        }
    }
    const std::string format = Localization::GetText(quest->Description);
    const std::string second =
        format.find("{1}") != std::string::npos ? std::to_string(GetMinimalRequirement()) : std::string();
    // The positions match {0}, {1} and {2}, so an unused second text stays as an empty entry to
    // keep the counted word at {2}. That word follows the raw objective, which for a time quest is
    // its seconds.
    const std::string texts[] = {first, second, GetRussianPlural(objective)};
    if (auto text = TryFormat(format, texts)) {
        return *std::move(text);
    }
    // A text that cannot be formatted is returned as it is, placeholders included, so the quest
    // still shows a description.
    KLogger::LogErrorFormat("[DailyQuest] the description of quest \"{0}\" does not format: \"{1}\"", Id, format);
    return format;
}

// The last digit picks the key, with 11 to 19 excepted: 3 and 23 give the TIMES2 key, while 5, 13
// and 21 give the TIMES1 key.
std::string_view DailyQuestModel::RussianPluralKey(std::int32_t number) {
    const std::int32_t last = number % 10;
    if ((last == 2 || last == 3 || last == 4) && !(number >= 11 && number <= 19)) {
        return "ID_DAILY_QUEST_CONDITION_ALL_TIMES2";
    }
    return "ID_DAILY_QUEST_CONDITION_ALL_TIMES1";
}

std::string DailyQuestModel::GetRussianPlural(std::int32_t number) {
    return Localization::GetText(RussianPluralKey(number));
}

// Defined here so that the header needs no ICU types.
struct DailyQuestModelComparer::Collation {
    std::unique_ptr<icu::Collator> Collator;
};

DailyQuestModelComparer::DailyQuestModelComparer() {
    // ICU calls take this status in and out. A bad language tag leaves a failure in it and the
    // collator is then not created. Warnings, such as falling back to a default locale, still
    // count as success.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(Localization::GetCulture(), status);
    std::unique_ptr<icu::Collator> collator;
    if (U_SUCCESS(status)) {
        collator.reset(icu::Collator::createInstance(locale, status));
    }
    if (U_FAILURE(status) || !collator) {
        KLogger::LogErrorFormat("[DailyQuest] no text order for the culture \"{0}\": quests are ordered by code points",
                                Localization::GetCulture());
        // Leaves _collation null, which Compare takes as the sign to order by plain string
        // comparison.
        return;
    }
    // The collator belongs to the comparer and is not renewed, so after a change of language a new
    // comparer is needed for the new text order.
    _collation = std::make_unique<Collation>(Collation{std::move(collator)});
}

// Must stay in this file: destroying the unique_ptr needs the complete Collation type, which the
// header only declares.
DailyQuestModelComparer::~DailyQuestModelComparer() = default;

// Goes from the strongest key to the weakest and returns at the first difference. Each call looks
// up both quests' records for their types.
int DailyQuestModelComparer::Compare(const DailyQuestModel& a, const DailyQuestModel& b) const {
    const bool aCompleted = a.Completed().Value();
    const bool bCompleted = b.Completed().Value();
    if (aCompleted != bCompleted) {
        return aCompleted ? -1 : 1;
    }
    // The enum's numeric values are the order, so renumbering the types would rearrange the list.
    // A quest without a record sorts as Special.
    const auto aType = static_cast<int>(a.GetQuestType());
    const auto bType = static_cast<int>(b.GetQuestType());
    if (aType != bType) {
        return aType < bType ? -1 : 1;
    }
    // The completed flags are equal by now, so testing one quest covers both.
    if (!aCompleted) {
        if (_collation) {
            UErrorCode status = U_ZERO_ERROR;
            const UCollationResult order = _collation->Collator->compareUTF8(a.Id, b.Id, status);
            if (U_SUCCESS(status)) {
                // ICU's results are -1, 0 and 1, which already have the signs Compare promises.
                return static_cast<int>(order);
            }
        }
        // Reached without a collator or when the collation fails. Comparing UTF-8 bytes gives the
        // same order as comparing code points.
        return a.Id.compare(b.Id) < 0 ? -1 : (a.Id == b.Id ? 0 : 1);
    }
    // Earlier completion comes first. Equal times return 0, so the comparer sets no order between
    // such quests.
    if (a.LocalCompletedAt == b.LocalCompletedAt) {
        return 0;
    }
    return a.LocalCompletedAt < b.LocalCompletedAt ? -1 : 1;
}

std::shared_ptr<DataContainers::DailyQuestGiftServerData> DailyQuestGiftModel::GiftRecord(std::string_view giftId) {
    auto gift = RegistryData::GetDataById<DataContainers::DailyQuestGiftServerData>(giftId);
    if (!gift) {
        KLogger::LogErrorFormat("[DailyQuest] gift \"{0}\" has no game data", giftId);
    }
    return gift;
}

// The two times stay as the record's texts, with no conversion to UTC as the quest model does. The
// state is set last, so code reacting to it finds the gift's new ids and stage.
void DailyQuestGiftModel::UpdateFromData(const DataContainers::IDailyQuestGiftData& data) {
    GUID = data.GetGUID();
    Id = data.GetId();
    ItemId = data.GetItemId();
    ReceivedAt = data.GetReceivedAt();
    AcquiredAt = data.GetAcquiredAt();
    LeagueGlobalStageId = data.GetLeagueGlobalStageId();
    _state.Value(data.GetState());
}

std::int32_t DailyQuestGiftModel::GetAmount() const {
    auto gift = GiftRecord(Id);
    return gift ? gift->GetAmount(LeagueGlobalStageId) : 0;
}

// Without a record the gift counts as a Card, and GiftRecord has logged the missing id.
DataContainers::DailyQuestGiftType DailyQuestGiftModel::GetGiftType() const {
    auto gift = GiftRecord(Id);
    return gift ? gift->Type : DataContainers::DailyQuestGiftType::Card;
}

} // namespace VT::Models
