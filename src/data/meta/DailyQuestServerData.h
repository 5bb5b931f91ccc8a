#pragma once

// Daily quests: their definitions by difficulty and player level, the difficulties, rewards and gifts,
// the common quest balance and the spell lists gameplay quests test against.

#include "data/profile/DailyOfferData.h"
#include "data/profile/DailyQuestData.h"
#include "data/profile/RecordView.h"
#include "data/records/CardServerData.h"
#include "data/registry/Identified.h"
#include "engine/json/DataAsset.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class Sprite;
}

namespace VT::DataContainers {

enum class DailyQuestType : std::uint8_t { Special = 0, Beginner = 1, Standart = 2 };
VT_ENUM(DailyQuestType, Special, Beginner, Standart);

enum class DailyQuestDifficulty : std::uint8_t { Beginner = 0, Easy = 1, Medium = 2, Hard = 3 };
VT_ENUM(DailyQuestDifficulty, Beginner, Easy, Medium, Hard);

enum class DailyQuestGameMode : std::uint8_t { None = 0, Any = 1, FFA = 2, TeamBattle = 3 };
VT_ENUM(DailyQuestGameMode, None, Any, FFA, TeamBattle);

enum class DailyQuestCondition : std::uint8_t {
    None = 0,
    TeamBattleUnlocked = 1,
    HasGuild = 2,
    HasRareCards = 3,
    HasEpicCards = 4,
    HasLegendaryCards = 5,
    TutorialCompleted = 6,
    HadDirectionCards = 7,
    HasAroundCards = 8,
    HasGroundCards = 9,
    HasSelfCards = 10,
    HasUnitCards = 11,
    HasConicCards = 12,
    HasCardsGreaterThan5Mana = 13,
    HasCardsLessThan4Mana = 14,
    HasRepulsiveCard = 15,
    HasHealingCard = 16,
    HasShieldCard = 17,
    HasDisableCard = 18,
    HasDamageCategoryCards = 19,
    HasControlCategoryCards = 20,
    HasSustainCategoryCards = 21,
    HasMobilityCategoryCards = 22,
};
VT_ENUM(DailyQuestCondition, None, TeamBattleUnlocked, HasGuild, HasRareCards, HasEpicCards, HasLegendaryCards,
        TutorialCompleted, HadDirectionCards, HasAroundCards, HasGroundCards, HasSelfCards, HasUnitCards, HasConicCards,
        HasCardsGreaterThan5Mana, HasCardsLessThan4Mana, HasRepulsiveCard, HasHealingCard, HasShieldCard,
        HasDisableCard, HasDamageCategoryCards, HasControlCategoryCards, HasSustainCategoryCards,
        HasMobilityCategoryCards);

enum class DailyQuestRewardType : std::int32_t { Card = 0, Currency = 1, QuestPoint = 2 };
VT_ENUM(DailyQuestRewardType, Card, Currency, QuestPoint);

enum class DailyQuestGiftType : std::int32_t { Card = 0, Currency = 1, Chest = 2 };
VT_ENUM(DailyQuestGiftType, Card, Currency, Chest);

enum class TipType : std::uint8_t {
    None = 0,
    BuyDailyOffer = 10,
    PlayFFA = 20,
    SpeedupTome = 30,
    ImproveCard = 40,
    SelectAvatar = 50,
    AddFriend = 60,
    JustText = 70,
    PlayTeamBattle = 80,
    PlayWithFriend = 90,
    Bookseller = 100,
    ShowFriends = 110,
};
VT_ENUM(TipType, None, BuyDailyOffer, PlayFFA, SpeedupTome, ImproveCard, SelectAvatar, AddFriend, JustText,
        PlayTeamBattle, PlayWithFriend, Bookseller, ShowFriends);

class QuestTip {
    VT_REFLECTABLE(QuestTip);

public:
    // Localization key of the tip.
    std::string Text;
    TipType Type = TipType::None;
};

class DailyQuestServerData : public Identified {
    VT_REFLECTABLE(DailyQuestServerData);

public:
    std::string GUID;
    // The difficulty variants, by difficulty index (0 Beginner or Easy, 1 Medium, 2 Hard).
    NullableList<std::int32_t> DifficultyIds;
    // The count to reach per difficulty, by player level.
    NullableList<std::int32_t> Beginner;
    NullableList<std::int32_t> Easy;
    NullableList<std::int32_t> Medium;
    NullableList<std::int32_t> Hard;
    bool IsTime = false;
    bool HasMinimalRequirements = false;
    NullableList<std::int32_t> BeginnerRequirements;
    NullableList<std::int32_t> EasyRequirements;
    NullableList<std::int32_t> MediumRequirements;
    NullableList<std::int32_t> HardRequirements;
    std::string Name;
    std::string TriggerName;
    std::string Description;
    DailyQuestType Type = DailyQuestType::Special;
    DailyQuestGameMode GameMode = DailyQuestGameMode::None;
    DailyQuestCondition Condition = DailyQuestCondition::None;
    float Weight = 0;
    std::shared_ptr<Engine::Sprite> Icon;
    NullableList<DailyQuestRewardData> GuaranteedRewards;
    bool Repeating = false;
    std::int32_t AfterAnyCount = 0;
    NullableList<std::string> AfterAny;
    NullableList<std::string> AfterAll;
    // Card identifiers suggested for the quest.
    NullableList<std::string> SpellTips;
    // So spelled.
    QuestTip BegginersTips;
    bool ForceSend = false;
    bool Deleted = false;
    bool AllowedOnlyOneTimePerMatch = false;

    // The difficulty's objective at the player level (clamped into the list); 1 for an empty list.
    std::int32_t GetObjective(DailyQuestDifficulty difficulty, std::int32_t playerLevel) const;
    // The difficulty's minimal requirement at the player level (clamped); 0 for an empty list.
    std::int32_t GetMinimalRequirement(DailyQuestDifficulty difficulty, std::int32_t playerLevel) const;
    // The quest points of the difficulty's record; 0 without one.
    static std::int32_t GetPoints(DailyQuestDifficulty difficulty);
    // Index 0 for Beginner and Easy, 1 for Medium, 2 for Hard.
    std::int32_t GetDifficultyID(DailyQuestDifficulty difficulty) const;
    // The entry at the index clamped into DifficultyIds; 0 (logged) when the list is missing or empty.
    std::int32_t GetDifficultyID(std::int32_t index) const;
    bool HasSpellTip() const;
    bool HasBeginnersTip() const { return BegginersTips.Type != TipType::None; }
    bool IsBeginnerQuest() const { return Type == DailyQuestType::Beginner; }
    bool IsSpecialOrStandartQuest() const {
        return Type == DailyQuestType::Special || Type == DailyQuestType::Standart;
    }
};

class DailyQuestDifficultyServerData : public Identified {
    VT_REFLECTABLE(DailyQuestDifficultyServerData);

public:
    std::string GUID;
    std::string Name;
    DailyQuestDifficulty Difficulty = DailyQuestDifficulty::Beginner;
    // Points for completing a quest of this difficulty.
    std::int32_t QuestPoints = 0;
    std::int32_t RewardCount = 0;
    float Weight = 0;
    std::string CurrencyItemId;

    // The first difficulty record, in registry order, with the difficulty; null when none.
    static std::shared_ptr<DailyQuestDifficultyServerData> GetByDifficulty(DailyQuestDifficulty difficulty);
};

class DailyQuestRewardServerData : public Identified {
    VT_REFLECTABLE(DailyQuestRewardServerData);

public:
    std::string GUID;
    // By level.
    NullableList<std::int32_t> Amount;
    DailyQuestRewardType Type = DailyQuestRewardType::Card;
    DataContainers::CardRarity CardRarity = DataContainers::CardRarity::Common;
    DataContainers::PriceType PriceType = DataContainers::PriceType::Gem;
    bool UsedInPool = false;
    bool UsedInEasyDifficulty = false;
    bool UsedInMediumDifficulty = false;
    bool UsedInHardDifficulty = false;
    std::shared_ptr<Engine::Sprite> Sprite;
    Engine::Vector3 SpriteScale{1, 1, 1};
    float Weight = 0;
    std::string ItemId;

    bool IsCard() const { return Type == DailyQuestRewardType::Card; }
    bool IsCurrency() const { return Type == DailyQuestRewardType::Currency; }
    bool IsToken() const { return Type == DailyQuestRewardType::QuestPoint; }
    // Cards by rarity (0 to 3) before gold (10), gems (11) and quest points (20); 255 otherwise.
    std::uint8_t GetSortIndex() const;
    // For gold by amount: "quest_gold_currency_low" below 100, "..._medium" below 160, "..._high" from 160;
    // ItemId for other currencies.
    std::string GetCurrencyItemId(std::int32_t amount) const;
};

class DailyQuestGiftServerData : public Identified {
    VT_REFLECTABLE(DailyQuestGiftServerData);

public:
    std::string GUID;
    // By level.
    NullableList<std::int32_t> Amount;
    DailyQuestGiftType Type = DailyQuestGiftType::Card;
    DataContainers::CardRarity CardRarity = DataContainers::CardRarity::Common;
    DataContainers::PriceType PriceType = DataContainers::PriceType::Gem;
    std::shared_ptr<Engine::Sprite> Sprite;
    std::shared_ptr<Engine::Sprite> BackglowSprite;
    std::int32_t QuestPoints = 0;
    float Weight = 0;
    float AcquiringDuration = 0;
    std::string ItemId;

    bool IsCard() const { return Type == DailyQuestGiftType::Card; }
    bool IsCurrency() const { return Type == DailyQuestGiftType::Currency; }
    // The entry at the level clamped into the list; 0 for an empty list.
    std::int32_t GetAmount(std::int32_t level) const;
};

class DailyQuestCommonServerData : public Identified {
    VT_REFLECTABLE(DailyQuestCommonServerData);

public:
    std::string GUID;
    // Quests and gifts offered at a time.
    std::int32_t BeginnerQuestCount = 0;
    std::int32_t StandartQuestCount = 0;
    std::int32_t GiftCount = 0;
    std::int32_t QuestSigma = 0;
    std::int32_t DifficultySigma = 0;
    std::int32_t RewardSigma = 0;
    std::int32_t GiftSigma = 0;
    std::int32_t CardSigma = 0;
    // The price of replacing a quest.
    std::int32_t RetakePrice = 0;
    NullableList<std::string> StarterQuestIds;
    NullableList<std::string> StarterDifficultiesIds;
};

class DailyQuestGameplayServerData : public Engine::DataAsset {
    VT_REFLECTABLE(DailyQuestGameplayServerData);

public:
    std::string GUID;
    // Card identifiers.
    NullableList<std::string> RepulsiveSpells;
    NullableList<std::string> HealingSpells;
    NullableList<std::string> ShieldingSpells;
    NullableList<std::string> DisablingSpells;
    NullableList<std::string> SuperSpells;
    // Modifier identifiers.
    NullableList<std::string> DisablingModifiers;

    bool IsRepulsiveSpell(std::string_view spellId) const;
    bool IsHealingSpell(std::string_view spellId) const;
    bool IsShieldingSpell(std::string_view spellId) const;
    bool IsDisablingSpell(std::string_view spellId) const;
    bool IsSuperSpell(std::string_view spellId) const;
    bool IsDisablingModifier(std::string_view spellId) const;
};

} // namespace VT::DataContainers
