/*
 * Describes the daily quest types for reflection and implements their lookups. Values that grow
 * with the player are lists read through Detail::ClampedAt, chosen by difficulty first and indexed
 * by level second. Quest points come from a separate difficulty record, found by scanning the
 * registry. Rewards supply a sort key and an item id for their picture or amount, and the gameplay
 * asset answers whether a spell or modifier belongs to one of its id lists.
 */
#include "data/meta/DailyQuestServerData.h"

#include "core/util/KLogger.h"
#include "data/json/DataAssets.h"
#include "data/meta/LevelLists.h"
#include "data/registry/RegistryData.h"
#include "engine/json/Json.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"

#include <algorithm>

namespace VT::DataContainers {

VT_DESCRIBE(QuestTip) {
    VT_FIELD(Text);
    VT_FIELD(Type);
}

VT_DESCRIBE(DailyQuestServerData) {
    VT_BASE(Identified);
    VT_FIELD(GUID);
    VT_FIELD(DifficultyIds);
    VT_FIELD(Beginner);
    VT_FIELD(Easy);
    VT_FIELD(Medium);
    VT_FIELD(Hard);
    VT_FIELD(IsTime);
    VT_FIELD(HasMinimalRequirements);
    VT_FIELD(BeginnerRequirements);
    VT_FIELD(EasyRequirements);
    VT_FIELD(MediumRequirements);
    VT_FIELD(HardRequirements);
    VT_FIELD(Name);
    VT_FIELD(TriggerName);
    VT_FIELD(Description);
    VT_FIELD(Type);
    VT_FIELD(GameMode);
    VT_FIELD(Condition);
    VT_FIELD(Weight);
    // The picture is not part of the JSON data and is not merged, and the same holds for the
    // sprites of rewards and gifts below.
    VT_FIELD(Icon).JsonIgnore().MergeIgnore();
    VT_FIELD(GuaranteedRewards);
    VT_FIELD(Repeating);
    VT_FIELD(AfterAnyCount);
    VT_FIELD(AfterAny);
    VT_FIELD(AfterAll);
    VT_FIELD(SpellTips);
    VT_FIELD(BegginersTips);
    VT_FIELD(ForceSend);
    VT_FIELD(Deleted);
    VT_FIELD(AllowedOnlyOneTimePerMatch);
}
VT_DATA_ASSET(DailyQuestServerData);

VT_DESCRIBE(DailyQuestDifficultyServerData) {
    VT_BASE(Identified);
    VT_FIELD(GUID);
    VT_FIELD(Name);
    VT_FIELD(Difficulty);
    VT_FIELD(QuestPoints);
    VT_FIELD(RewardCount);
    VT_FIELD(Weight);
    VT_FIELD(CurrencyItemId);
}
VT_DATA_ASSET(DailyQuestDifficultyServerData);

VT_DESCRIBE(DailyQuestRewardServerData) {
    VT_BASE(Identified);
    VT_FIELD(GUID);
    VT_FIELD(Amount);
    VT_FIELD(Type);
    VT_FIELD(CardRarity);
    VT_FIELD(PriceType);
    VT_FIELD(UsedInPool);
    VT_FIELD(UsedInEasyDifficulty);
    VT_FIELD(UsedInMediumDifficulty);
    VT_FIELD(UsedInHardDifficulty);
    VT_FIELD(Sprite).JsonIgnore().MergeIgnore();
    VT_FIELD(SpriteScale);
    VT_FIELD(Weight);
    VT_FIELD(ItemId);
}
VT_DATA_ASSET(DailyQuestRewardServerData);

VT_DESCRIBE(DailyQuestGiftServerData) {
    VT_BASE(Identified);
    VT_FIELD(GUID);
    VT_FIELD(Amount);
    VT_FIELD(Type);
    VT_FIELD(CardRarity);
    VT_FIELD(PriceType);
    VT_FIELD(Sprite).JsonIgnore().MergeIgnore();
    VT_FIELD(BackglowSprite).JsonIgnore().MergeIgnore();
    VT_FIELD(QuestPoints);
    VT_FIELD(Weight);
    VT_FIELD(AcquiringDuration);
    VT_FIELD(ItemId);
}
VT_DATA_ASSET(DailyQuestGiftServerData);

VT_DESCRIBE(DailyQuestCommonServerData) {
    VT_BASE(Identified);
    VT_FIELD(GUID);
    VT_FIELD(BeginnerQuestCount);
    VT_FIELD(StandartQuestCount);
    VT_FIELD(GiftCount);
    VT_FIELD(QuestSigma);
    VT_FIELD(DifficultySigma);
    VT_FIELD(RewardSigma);
    VT_FIELD(GiftSigma);
    VT_FIELD(CardSigma);
    VT_FIELD(RetakePrice);
    VT_FIELD(StarterQuestIds);
    VT_FIELD(StarterDifficultiesIds);
}
VT_DATA_ASSET(DailyQuestCommonServerData);

VT_DESCRIBE(DailyQuestGameplayServerData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(GUID);
    VT_FIELD(RepulsiveSpells);
    VT_FIELD(HealingSpells);
    VT_FIELD(ShieldingSpells);
    VT_FIELD(DisablingSpells);
    VT_FIELD(SuperSpells);
    VT_FIELD(DisablingModifiers);
}
VT_DATA_ASSET(DailyQuestGameplayServerData);

namespace {

// A null list contains nothing. The comparison is exact, including upper and lower case.
bool Contains(const NullableList<std::string>& list, std::string_view id) {
    return list && std::find(list->begin(), list->end(), id) != list->end();
}

} // namespace

std::int32_t DailyQuestServerData::GetObjective(DailyQuestDifficulty difficulty, std::int32_t playerLevel) const {
    // Beginner is the starting choice, so it also serves any difficulty without a case of its own.
    const NullableList<std::int32_t>* list = &Beginner;
    switch (difficulty) {
    case DailyQuestDifficulty::Hard:
        list = &Hard;
        break;
    case DailyQuestDifficulty::Medium:
        list = &Medium;
        break;
    case DailyQuestDifficulty::Easy:
        list = &Easy;
        break;
    default:
        break;
    }
    // An absent or empty list gives an objective of 1, not 0. Otherwise a level past the end reads
    // the last entry: with 3, 5 and 8 listed, level 10 gives 8.
    return Detail::CountOf(*list) == 0 ? 1 : Detail::ClampedAt(*list, playerLevel);
}

// Uses the same choice of list by difficulty as GetObjective, but has no special result of 1: an
// empty list is left to ClampedAt.
std::int32_t DailyQuestServerData::GetMinimalRequirement(DailyQuestDifficulty difficulty,
                                                         std::int32_t playerLevel) const {
    switch (difficulty) {
    case DailyQuestDifficulty::Hard:
        return Detail::ClampedAt(HardRequirements, playerLevel);
    case DailyQuestDifficulty::Medium:
        return Detail::ClampedAt(MediumRequirements, playerLevel);
    case DailyQuestDifficulty::Easy:
        return Detail::ClampedAt(EasyRequirements, playerLevel);
    default:
        return Detail::ClampedAt(BeginnerRequirements, playerLevel);
    }
}

std::int32_t DailyQuestServerData::GetPoints(DailyQuestDifficulty difficulty) {
    // The points belong to the difficulty, not to the quest, so every quest of one difficulty is
    // worth the same. A missing record counts as 0 points.
    const auto record = DailyQuestDifficultyServerData::GetByDifficulty(difficulty);
    return record ? record->QuestPoints : 0;
}

std::int32_t DailyQuestServerData::GetDifficultyID(DailyQuestDifficulty difficulty) const {
    switch (difficulty) {
    case DailyQuestDifficulty::Medium:
        return GetDifficultyID(1);
    case DailyQuestDifficulty::Hard:
        return GetDifficultyID(2);
    // Easy and Beginner share index 0, so a quest has at most three distinct difficulty ids.
    default:
        return GetDifficultyID(0);
    }
}

std::int32_t DailyQuestServerData::GetDifficultyID(std::int32_t index) const {
    // An empty list is logged like a null one. The message prints the GUID after "Id:", so search
    // the data by GUID. The 0 returned here looks the same as a listed 0.
    if (Detail::CountOf(DifficultyIds) == 0) {
        KLogger::LogError("DailyQuestServerData. Id: " + GUID + ". DifficultyIds is null!");
        return 0;
    }
    // A short list is accepted: on a list of two, index 2 (Hard) reads the last entry.
    return Detail::ClampedAt(DifficultyIds, index);
}

bool DailyQuestServerData::HasSpellTip() const {
    return Detail::CountOf(SpellTips) > 0;
}

std::shared_ptr<DailyQuestDifficultyServerData>
DailyQuestDifficultyServerData::GetByDifficulty(DailyQuestDifficulty difficulty) {
    // If two records share a difficulty, the first in registry order is used. The scan runs again
    // on each call, with nothing cached.
    for (auto& record : RegistryData::GetDataList<DailyQuestDifficultyServerData>()) {
        if (record->Difficulty == difficulty) {
            return record;
        }
    }
    return nullptr;
}

// Each kind of reward has its own band: cards use their rarity number, gold gives 10, gems 11 and
// quest points 20. An Epic card gives 2, for instance. Rarity numbers must stay below 10, or cards
// would run into the currencies.
std::uint8_t DailyQuestRewardServerData::GetSortIndex() const {
    switch (Type) {
    case DailyQuestRewardType::Card:
        return static_cast<std::uint8_t>(CardRarity);
    case DailyQuestRewardType::Currency:
        // Any currency other than gems shares 10 with gold.
        return PriceType == DataContainers::PriceType::Gem ? 11 : 10;
    case DailyQuestRewardType::QuestPoint:
        return 20;
    default:
        // The largest value the return type holds, so in ascending order no other reward comes
        // after an unknown kind.
        return 255;
    }
}

// Gold has an item id for each of three amount bands, and ItemId is ignored for it. 99 gives low,
// 100 and 159 give medium, 160 gives high. For any other price type the amount plays no part.
std::string DailyQuestRewardServerData::GetCurrencyItemId(std::int32_t amount) const {
    if (PriceType != DataContainers::PriceType::Gold) {
        return ItemId;
    }
    if (amount < 100) {
        return "quest_gold_currency_low";
    }
    return amount < 160 ? "quest_gold_currency_medium" : "quest_gold_currency_high";
}

std::int32_t DailyQuestGiftServerData::GetAmount(std::int32_t level) const {
    // Amount is a list by level, so gifts can grow with the player; past its end the last amount
    // stays in force.
    return Detail::ClampedAt(Amount, level);
}

// This and the tests below are independent of each other: an id may sit in several lists and then
// passes each of those tests.
bool DailyQuestGameplayServerData::IsRepulsiveSpell(std::string_view spellId) const {
    return Contains(RepulsiveSpells, spellId);
}

bool DailyQuestGameplayServerData::IsHealingSpell(std::string_view spellId) const {
    return Contains(HealingSpells, spellId);
}

bool DailyQuestGameplayServerData::IsShieldingSpell(std::string_view spellId) const {
    return Contains(ShieldingSpells, spellId);
}

bool DailyQuestGameplayServerData::IsDisablingSpell(std::string_view spellId) const {
    return Contains(DisablingSpells, spellId);
}

bool DailyQuestGameplayServerData::IsSuperSpell(std::string_view spellId) const {
    return Contains(SuperSpells, spellId);
}

// Expects a modifier id despite the parameter's name, and searches a list separate from the one
// IsDisablingSpell uses.
bool DailyQuestGameplayServerData::IsDisablingModifier(std::string_view spellId) const {
    return Contains(DisablingModifiers, spellId);
}

} // namespace VT::DataContainers
