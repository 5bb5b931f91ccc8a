#pragma once

// The card upgrade economy: per rarity, the duplicates and gold each level costs, the experience it grants and
// the duplicates a card may still hold at its highest level. Levels count from 0; callers ask the cost of the
// next level with the current level plus one. A count list may end in zeros: the highest level is the last
// index before the first zero after index 0, or the last index.

#include "data/profile/RecordView.h"
#include "data/records/CardServerData.h"
#include "engine/json/DataAsset.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <string>

namespace VT::DataContainers {

// Every query answers 0 for a rarity outside Common to Legendary unless it says otherwise. An empty list
// answers 0 as well (logged where an element was asked for).
class CardUpgradeServerData : public Engine::DataAsset {
    VT_REFLECTABLE(CardUpgradeServerData);

public:
    std::string GUID;
    std::int32_t CommonCardPrice = 0;
    std::int32_t RareCardPrice = 0;
    std::int32_t EpicCardPrice = 0;
    std::int32_t LegendaryCardPrice = 0;
    std::int32_t CommonLimit = 0;
    std::int32_t RareLimit = 0;
    std::int32_t EpicLimit = 0;
    std::int32_t LegendaryLimit = 0;
    NullableList<std::int32_t> CommonCount;
    NullableList<std::int32_t> RareCount;
    NullableList<std::int32_t> EpicCount;
    NullableList<std::int32_t> LegendaryCount;
    NullableList<std::int32_t> CommonGold;
    NullableList<std::int32_t> RareGold;
    NullableList<std::int32_t> EpicGold;
    NullableList<std::int32_t> LegendaryGold;
    NullableList<std::int32_t> CommonExp;
    NullableList<std::int32_t> RareExp;
    NullableList<std::int32_t> EpicExp;
    NullableList<std::int32_t> LegendaryExp;

    std::int32_t GetCardPrice(CardRarity rarity) const;
    std::int32_t GetCardLimitCountOnMaxLevel(CardRarity rarity) const;
    // 1 RareCount, 2 EpicCount, 3 LegendaryCount, any other value CommonCount.
    const NullableList<std::int32_t>& GetCardsCountByRarity(std::int32_t rarity) const;
    std::int32_t GetMaxLevel(CardRarity rarity) const;
    // The smaller of the level and the list's highest level.
    static std::int32_t GetClampLevel(std::int32_t level, const NullableList<std::int32_t>& list);
    std::int32_t GetCardCountToUpgrade(CardRarity rarity, std::int32_t level) const;
    std::int32_t GetGoldCountToUpgrade(CardRarity rarity, std::int32_t level) const;
    std::int32_t GetExperience(CardRarity rarity, std::int32_t level) const;
    // Every duplicate a card can ever absorb: the limit plus the whole count list.
    std::int32_t GetCardDublicatesMaxCount(CardRarity rarity) const;
    // The count list's elements 0 to level (lowered to the last index) added up; another rarity counts as
    // Common.
    std::int32_t GetCardDublicatesCount(CardRarity rarity, std::int32_t level) const;
    // The duplicates consumed to reach the level.
    std::int32_t GetCardCountToUpgradeThisLevel(CardRarity rarity, std::int32_t level) const;
    // The duplicates a card at that level can still take in.
    std::int32_t GetCardMaxCountByLevel(CardRarity rarity, std::int32_t level) const;
    // The highest level whose cost from the current level the cards cover, stopping at the maximum; the
    // current level for another rarity. A negative current level is logged and read as 0.
    std::int32_t GetAvailableLevel(CardRarity rarity, std::int32_t currentLevel, std::int32_t cardCount) const;

private:
    const NullableList<std::int32_t>* CountList(CardRarity rarity) const;
    const NullableList<std::int32_t>* GoldList(CardRarity rarity) const;
    const NullableList<std::int32_t>* ExpList(CardRarity rarity) const;
};

} // namespace VT::DataContainers
