/*
 * Answers questions about card upgrades from tables kept per rarity: single prices and limits, and
 * lists of card counts, gold and experience indexed by level. A rarity first selects its value or
 * list, then the level is clamped to the usable part of that list, and only then is an entry read
 * or a run of entries summed. Unknown rarities and absent lists mostly lead to 0 instead of a
 * failure. The methods change nothing in the record, so they can be called in any order once its
 * tables are filled.
 */
#include "data/records/CardUpgradeServerData.h"

#include "core/util/KLogger.h"
#include "data/records/RecordRegistration.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <numeric>
#include <string>

namespace VT::DataContainers {

VT_DESCRIBE(CardUpgradeServerData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(GUID);
    VT_FIELD(CommonCardPrice);
    VT_FIELD(RareCardPrice);
    VT_FIELD(EpicCardPrice);
    VT_FIELD(LegendaryCardPrice);
    VT_FIELD(CommonLimit);
    VT_FIELD(RareLimit);
    VT_FIELD(EpicLimit);
    VT_FIELD(LegendaryLimit);
    // In the lists, the first zero after entry 0 ends the usable levels, so a list may be padded
    // at its end: [0, 2, 4, 0, 0] stops at level 2.
    VT_FIELD(CommonCount);
    VT_FIELD(RareCount);
    VT_FIELD(EpicCount);
    VT_FIELD(LegendaryCount);
    VT_FIELD(CommonGold);
    VT_FIELD(RareGold);
    VT_FIELD(EpicGold);
    VT_FIELD(LegendaryGold);
    VT_FIELD(CommonExp);
    VT_FIELD(RareExp);
    VT_FIELD(EpicExp);
    VT_FIELD(LegendaryExp);
}
VT_DATA_ASSET(CardUpgradeServerData);

namespace {

template <class T> T ByRarity(CardRarity rarity, T common, T rare, T epic, T legendary, T other) {
    switch (rarity) {
    case CardRarity::Common:
        return common;
    case CardRarity::Rare:
        return rare;
    case CardRarity::Epic:
        return epic;
    case CardRarity::Legendary:
        return legendary;
    }
    // Reached only when the value is none of the four enumerators, which a cast from a stored
    // number can produce.
    return other;
}

std::size_t SizeOf(const NullableList<std::int32_t>* list) {
    // Covers both kinds of absence: no list for the rarity (null pointer) and a list that is
    // itself null.
    return list && *list ? (*list)->size() : 0;
}

// The element, or 0 (logged) when the list has none there.
std::int32_t ElementAt(const NullableList<std::int32_t>* list, std::int32_t index) {
    if (!list) {
        return 0;
    }
    // A null list has size 0, so every index is caught here and the double dereference below is
    // never reached for it.
    if (index < 0 || static_cast<std::size_t>(index) >= SizeOf(list)) {
        KLogger::LogError("[CardUpgradeServerData] no upgrade table entry " + std::to_string(index));
        return 0;
    }
    return (**list)[static_cast<std::size_t>(index)];
}

std::int32_t Sum(const NullableList<std::int32_t>* list, std::size_t count) {
    if (!list || !*list) {
        return 0;
    }
    const auto& values = **list;
    // Without this cap, a count beyond the list would move the end iterator past the last element.
    count = std::min(count, values.size());
    return std::accumulate(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count), 0);
}

} // namespace

const NullableList<std::int32_t>* CardUpgradeServerData::CountList(CardRarity rarity) const {
    // The template argument is spelled out because nullptr has a type of its own, and deduction
    // from the mixed arguments would fail.
    return ByRarity<const NullableList<std::int32_t>*>(rarity, &CommonCount, &RareCount, &EpicCount, &LegendaryCount,
                                                       nullptr);
}

const NullableList<std::int32_t>* CardUpgradeServerData::GoldList(CardRarity rarity) const {
    return ByRarity<const NullableList<std::int32_t>*>(rarity, &CommonGold, &RareGold, &EpicGold, &LegendaryGold,
                                                       nullptr);
}

const NullableList<std::int32_t>* CardUpgradeServerData::ExpList(CardRarity rarity) const {
    return ByRarity<const NullableList<std::int32_t>*>(rarity, &CommonExp, &RareExp, &EpicExp, &LegendaryExp, nullptr);
}

std::int32_t CardUpgradeServerData::GetCardPrice(CardRarity rarity) const {
    return ByRarity(rarity, CommonCardPrice, RareCardPrice, EpicCardPrice, LegendaryCardPrice, 0);
}

std::int32_t CardUpgradeServerData::GetCardLimitCountOnMaxLevel(CardRarity rarity) const {
    return ByRarity(rarity, CommonLimit, RareLimit, EpicLimit, LegendaryLimit, 0);
}

const NullableList<std::int32_t>& CardUpgradeServerData::GetCardsCountByRarity(std::int32_t rarity) const {
    switch (rarity) {
    case 1:
        return RareCount;
    case 2:
        return EpicCount;
    case 3:
        return LegendaryCount;
    default:
        // A reference cannot express "no list", so 0 and any unknown number both give the common
        // list. The cases use the numeric values of CardRarity.
        return CommonCount;
    }
}

std::int32_t CardUpgradeServerData::GetClampLevel(std::int32_t level, const NullableList<std::int32_t>& list) {
    std::size_t k = 0;
    if (list) {
        // Looks one entry ahead, so entry 0 may be zero without ending the scan. For [0, 2, 4, 10,
        // 0], k stops at 3; level 9 then becomes 3, and level 2 stays 2.
        while (k + 1 < list->size() && (*list)[k + 1] != 0) {
            ++k;
        }
    }
    // Only the upper side is limited. A negative level passes through, and ElementAt then logs it
    // and returns 0.
    return std::min(level, static_cast<std::int32_t>(k));
}

std::int32_t CardUpgradeServerData::GetMaxLevel(CardRarity rarity) const {
    const NullableList<std::int32_t>* list = CountList(rarity);
    // With the largest possible level as input, the minimum is always the last usable index.
    return list ? GetClampLevel(std::numeric_limits<std::int32_t>::max(), *list) : 0;
}

std::int32_t CardUpgradeServerData::GetCardCountToUpgrade(CardRarity rarity, std::int32_t level) const {
    const NullableList<std::int32_t>* list = CountList(rarity);
    return list ? ElementAt(list, GetClampLevel(level, *list)) : 0;
}

std::int32_t CardUpgradeServerData::GetGoldCountToUpgrade(CardRarity rarity, std::int32_t level) const {
    const NullableList<std::int32_t>* list = GoldList(rarity);
    // Clamped by the gold list itself, so the last usable level here can differ from GetMaxLevel,
    // which reads the card counts.
    return list ? ElementAt(list, GetClampLevel(level, *list)) : 0;
}

std::int32_t CardUpgradeServerData::GetExperience(CardRarity rarity, std::int32_t level) const {
    const NullableList<std::int32_t>* list = ExpList(rarity);
    return list ? ElementAt(list, GetClampLevel(level, *list)) : 0;
}

std::int32_t CardUpgradeServerData::GetCardDublicatesMaxCount(CardRarity rarity) const {
    const NullableList<std::int32_t>* list = CountList(rarity);
    // Sums the whole list: [0, 2, 4, 10] with a limit of 50 gives 66.
    return list ? GetCardLimitCountOnMaxLevel(rarity) + Sum(list, SizeOf(list)) : 0;
}

std::int32_t CardUpgradeServerData::GetCardDublicatesCount(CardRarity rarity, std::int32_t level) const {
    const NullableList<std::int32_t>* list = CountList(rarity);
    if (!list) {
        // Unlike the other lookups by CardRarity, an unknown rarity is treated as common here.
        list = &CommonCount;
    }
    // Must come before the cast below, which would turn a negative level into a huge count.
    if (level < 0) {
        return 0;
    }
    // Includes the entry at the level itself: level 2 of [0, 2, 4, 10] gives 0 + 2 + 4 = 6.
    return Sum(list, static_cast<std::size_t>(level) + 1);
}

std::int32_t CardUpgradeServerData::GetCardCountToUpgradeThisLevel(CardRarity rarity, std::int32_t level) const {
    std::int32_t sum = 0;
    // Stops before the entry at the level, so level 2 of [0, 2, 4, 10] gives 0 + 2 = 2.
    for (std::int32_t i = 0; i < level; ++i) {
        sum += GetCardCountToUpgrade(rarity, i);
    }
    return sum;
}

std::int32_t CardUpgradeServerData::GetCardMaxCountByLevel(CardRarity rarity, std::int32_t level) const {
    return GetCardDublicatesMaxCount(rarity) - GetCardCountToUpgradeThisLevel(rarity, level);
}

std::int32_t CardUpgradeServerData::GetAvailableLevel(CardRarity rarity, std::int32_t currentLevel,
                                                      std::int32_t cardCount) const {
    const NullableList<std::int32_t>* list = CountList(rarity);
    if (!list) {
        return currentLevel;
    }
    const std::int32_t maxLevel = GetMaxLevel(rarity);
    if (currentLevel == maxLevel) {
        return maxLevel;
    }
    if (currentLevel < 0) {
        KLogger::LogError("[CardUpgradeServerData] negative current level " + std::to_string(currentLevel));
        currentLevel = 0;
    }
    const std::size_t size = SizeOf(list);
    // Kept in 64 bits so that adding up large entries cannot overflow before the comparison with
    // cardCount.
    std::int64_t sum = 0;
    for (std::size_t i = static_cast<std::size_t>(currentLevel);; ++i) {
        const std::size_t next = i + 1;
        // Can be true only on the first pass, when the current level is already at or beyond the
        // last entry or the list is empty or null. Later passes end at the last-entry check below.
        if (next >= size) {
            return currentLevel;
        }
        // Entry next is the cost of reaching level next. From level 1 of [0, 2, 4, 10] with 5
        // cards, the sum is 4, then 14; 14 exceeds 5, so level 2 is returned.
        sum += (**list)[next];
        if (sum == cardCount) {
            return static_cast<std::int32_t>(next);
        }
        if (sum > cardCount) {
            return static_cast<std::int32_t>(i);
        }
        // Cards are left over after the last entry. Padding zeros add nothing to the sum, so [0,
        // 2, 4, 0, 0] with 7 cards from level 0 ends here and gives maxLevel, 2, not the last
        // index.
        if (next == size - 1) {
            return maxLevel;
        }
    }
}

} // namespace VT::DataContainers
