#pragma once

// Chest types (tomes) and the chest generator: which chest type a player gets next, from the player's seed
// and counters, and what a new chest holds, drawn by rarity, count and card weights.

#include "data/profile/CardData.h"
#include "data/profile/ChestData.h"
#include "data/profile/RecordView.h"
#include "data/registry/Identified.h"
#include "engine/json/DataAsset.h"
#include "engine/math/VectorInt.h"
#include "engine/reflect/Reflect.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Material;
class Sprite;
} // namespace Engine

namespace VT::DataContainers {

// The card parameters of a chest type at one level.
class CardsAcquiringParameters {
    VT_REFLECTABLE(CardsAcquiringParameters);

public:
    // Cards in the chest.
    std::int32_t Count = 0;
    // The expected number of cards of each rarity (so spelled); their sum is at most Count.
    NullableList<float> PackedRarityProbabilityDistibution;

    // Cards per rarity: the whole parts of the distribution, the rest drawn so that the extra drops a
    // player got of each rarity (`gettedRarities`, by rarity) even out over time.
    std::vector<std::int32_t> GenerateCountOverRarities(const std::vector<std::int32_t>& gettedRarities) const;
    // No entry is negative and their sum does not exceed Count.
    bool IsValid() const;
};

// The chest balance: kill chests, keys, early opening and the tuning of the card draw, by rarity.
class ChestControllerData : public Engine::DataAsset {
    VT_REFLECTABLE(ChestControllerData);

public:
    std::string GUID;
    std::int32_t KillsNeedCount = 0;
    std::string KillsChestDataId;
    std::int32_t KillsMaxChests = 0;
    std::int32_t CycleNeedKeyCount = 0;
    // Callers take the ceiling of the product with the remaining ten-minute spans.
    float EarlyOpenCurrencyAmountPerTenMinutes = 0;
    // Free chests: spread of the card weights, floor of a held card's progress and margin of a card far
    // behind, virtual deficit of a card the player lacks.
    NullableList<float> Omega;
    NullableList<float> FakeCardCount;
    NullableList<float> FakeNotFoundCardCount;
    // The same for paid chests.
    NullableList<float> Omega_P;
    NullableList<float> FakeCardCount_P;
    NullableList<float> FakeNotFoundCardCount_P;
    // The far-behind test compares with the progress average instead of the held average.
    bool WithFakeNotFoundCards = false;
};

// One chest type.
class ChestServerData : public Identified {
    VT_REFLECTABLE(ChestServerData);

public:
    static constexpr std::string_view CHEST_TYPE_WOODEN = "tome_wooden";
    static constexpr std::string_view CHEST_TYPE_FREE = "400001";
    static constexpr std::string_view CHEST_TYPE_TUTORIAL_FREE = "400014";
    static constexpr std::string_view CHEST_TYPE_TUTORIAL_FREE_2 = "400015";
    static constexpr std::string_view CHEST_TYPE_CHAMPION = "400002";
    static constexpr std::string_view CHEST_TYPE_SILVER = "400004";
    static constexpr std::string_view CHEST_TYPE_GOLDEN = "400005";
    static constexpr std::string_view CHEST_TYPE_MAGIC = "400007";
    static constexpr std::string_view CHEST_TYPE_GIANT = "400006";
    static constexpr std::string_view CHEST_TYPE_SUPERMAGIC = "400008";
    static constexpr std::string_view CHEST_TYPE_EPIC = "400009";
    static constexpr std::string_view CHEST_TYPE_LEGENDARY = "400010";
    static constexpr std::string_view CHEST_TYPE_PAID_ICE = "400012";
    static constexpr std::string_view CHEST_TYPE_PAID_MIRAGE = "400013";
    static constexpr std::string_view CHEST_TYPE_PAID_REWIND = "400011";
    static constexpr std::int32_t MAX_FREE_TOMES_PER_DAY = 3;

    // The ordinary battle chests: 1 Silver, 2 Golden, 3 Giant, 4 Magic.
    static constexpr std::array<std::uint8_t, 240> MainCycle = {
        1, 1, 1, 2, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 3, 1, 1, 1, 2, 1, 1, 1, 1, 2, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 1,
        2, 1, 1, 2, 1, 1, 2, 1, 1, 1, 1, 1, 4, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 1, 2, 1, 1,
        1, 2, 1, 1, 2, 1, 1, 3, 1, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 1, 2, 1, 1, 2, 1, 1,
        2, 1, 1, 1, 1, 4, 1, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 2, 1,
        1, 1, 1, 3, 1, 1, 1, 2, 1, 1, 2, 1, 1, 2, 1, 1, 1, 1, 2, 1, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 2, 1, 1, 1, 4,
        1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 1, 2, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 3, 1, 1, 1,
        1, 2, 1, 1, 2, 1, 1, 2, 1, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 1, 2, 1, 1, 2, 1, 1, 4, 1, 1,
    };

    std::string GUID;
    // Pictures: not in JSON, not merged.
    std::shared_ptr<Engine::Sprite> Sprite;
    std::shared_ptr<Engine::Sprite> HighlightSprite;
    std::shared_ptr<Engine::Sprite> BacklightSprite;
    // A new chest starts NotAcquired; otherwise NotAssembled.
    bool Assembled = false;
    // Localization key of the chest's name.
    std::string FriendlyName;
    // Seconds.
    float UnlockingDuration = 3600;
    std::int32_t KeyNeedCount = 0;
    bool IsLeagueReward = false;
    // First global league stage at which it is listed.
    std::int32_t MinLeagueStageId = 0;
    std::int32_t SortPriority = 0;
    // The card draw uses the paid tuning lists.
    bool IsPaidTome = false;
    std::string PurchaseSound;
    std::shared_ptr<Engine::Material> TitleStyle;
    bool CanBeEarlyOpen = true;
    std::string EarlyOpenCurrencyId = "Gem";
    bool CanContainSoftCurrency = true;
    float SoftCurrencyAmountDeviationPercentage = 1.0F / 6.0F;
    std::int32_t SoftCurrencyAmountDeviationCount = 0;
    NullableList<std::int32_t> SoftCurrencyAmountPerLevel;
    float HardCurrencyContainProbability = 0;
    float HardCurrencyAmountDeviationPercentage = 0;
    // Inclusive range added to the gem amount.
    Engine::Vector2Int HardCurrencyAmountDeviationCount;
    NullableList<std::int32_t> HardCurrencyAmountPerLevel;
    bool CanContainCards = true;
    std::int32_t CardsIdsAmountMinimum = 2;
    std::int32_t CardsIdsAmountMaximum = 3;
    NullableList<std::string> CardsGuaranteedIds;
    // So spelled.
    NullableList<CardsAcquiringParameters> CardsAquiringParametersPerLevel;
    bool IsDailyQuestReward = false;
    std::int32_t CountInQuestCycle = 0;
    std::int32_t QuestPointNeedCount = 0;
    std::int32_t QuestMinLeagueStageId = 0;

    // The chest kind index of this type's identifier (also the position in CardData.RandomCardsDropped);
    // -1 for an identifier that is no chest kind.
    std::int32_t GetChestId() const;
    static std::int32_t GetChestId(std::string_view id);
    static constexpr std::int32_t GetChestTypesCount() { return 13; }
    // "UI_LEAGUE_LEAGUE_TXT_" + the name identifier upper-cased.
    static std::string GetChestLeagueName(std::string_view nameId);

    // A new chest of this type. `level` is the player's global league stage; `playerCardIds` are the
    // player's cards, whose RandomCardsDropped lists may be lengthened.
    ChestData GetStandardChest(std::vector<CardData>& playerCardIds, std::int32_t level, ChestSource source) const;
    std::vector<CardItemData> GenerateCards(std::vector<CardData>& playerCardIds, std::int32_t level) const;
    std::int32_t GetSoftCurrency(std::int32_t level) const;
    std::int32_t GetHardCurrency(std::int32_t level) const;

    // The player's next battle chest: legendary, else epic or mystical, else the main cycle's chest.
    static std::optional<ChestData> GenerateNextChest(std::vector<CardData>& playerCardsIds, std::int32_t playerSeed,
                                                      std::int32_t commonAcquiringIndex,
                                                      std::int32_t epicMysticalAcquiringIndex,
                                                      std::int32_t legendaryAcquiringIndex, std::int32_t level,
                                                      ChestSource source);
    // Start chest number `startChestsOpen`: the main cycle's chest at that position.
    static std::optional<ChestData> GenerateStartChest(std::vector<CardData>& playerCardsIds,
                                                       std::int32_t startChestsOpen, std::int32_t level);
    static std::optional<ChestData> GenerateFirstTutorialTome(std::vector<CardData>& playerCardsIds,
                                                              std::int32_t level);
    static std::optional<ChestData> GenerateStartChestWithEpicCard(std::vector<CardData>& playerCardsIds,
                                                                   std::int32_t level);
    static std::optional<ChestData> GenerateFreeTome(std::vector<CardData>& playerCardsIds, std::int32_t playerSeed,
                                                     std::int32_t acquiringIndex, std::int32_t level);
    // The next chest of the quest chest cycle; advances the seed and index.
    static std::optional<ChestData> GenerateNextQuestChest(std::vector<CardData>& playerCardsIds,
                                                           std::int32_t& playerSeed, std::int32_t& acquiringIndex,
                                                           std::int32_t level, bool showLogs);
    static std::optional<ChestData> GenerateGiftChest(std::vector<CardData>& playerCardsIds, std::string_view chestId,
                                                      std::int32_t level);
    // One of the two start quest chests; counts it.
    static std::optional<ChestData> GenerateStartQuestChest(std::vector<CardData>& playerCardsIds,
                                                            std::uint8_t& startQuestChestOpen, std::int32_t level);

    // Steps of the generator, public so that tests can drive them with a seeded generator.
    //
    // Per rarity, the copies a card has consumed to reach each level (running sums of the upgrade table).
    static std::array<std::vector<std::int32_t>, 4> CalculateCardDuplicates();
    // The rarities of the extra drops: rarity r repeated (perRarity[r] - floor(D[r])) times.
    static std::vector<std::int32_t> CalculateDroppedRarities(const std::vector<std::int32_t>& perRarity,
                                                              const CardsAcquiringParameters& parameters);
    // Distinct cards per rarity, at most `poolCounts[r]` (the candidate cards of each rarity).
    std::array<std::int32_t, 4> CalculateTypesCountOverRarities(const std::vector<std::int32_t>& perRarity,
                                                                const std::array<std::int32_t, 4>& poolCounts) const;
    // The copies of each distinct card, per rarity.
    static std::array<std::vector<std::int32_t>, 4>
    GenerateCardsCountOverCardType(const std::vector<std::int32_t>& perRarity,
                                   const std::array<std::int32_t, 4>& types);
    // The chest type of a main-cycle code: 2 Golden, 3 Giant, 4 Magic, anything else Silver.
    static std::string_view GetChestData(std::int32_t code);
    // The quest chest cycle of the registry's quest chest types, shuffled with the generator as it is.
    static std::vector<std::string> GetQuestCycle(std::int32_t seed);

    // The seeded cycles of the next chest, as the chest roll draws them from the global generator (which they
    // reseed). A cycle's start is its first draw after seeding, drawn again once per whole cycle of the index.
    struct LegendaryCycleDraw {
        std::int32_t Start = 0;
        std::int32_t Position = 0;
    };
    struct EpicMysticalCycleDraw {
        std::int32_t Start = 0;
        std::int32_t Mystical = 0;
        std::int32_t Epic = 0;
    };
    static LegendaryCycleDraw DrawLegendaryCycle(std::int32_t playerSeed, std::int32_t index);
    static EpicMysticalCycleDraw DrawEpicMysticalCycle(std::int32_t playerSeed, std::int32_t index);
    static std::int32_t DrawBattleCycleStart(std::int32_t playerSeed, std::int32_t index);

private:
    static std::optional<ChestData> GenerateNextLegendaryChest(std::vector<CardData>& playerCardsIds,
                                                               std::int32_t playerSeed, std::int32_t index,
                                                               std::int32_t level, ChestSource source);
    static std::optional<ChestData> GenerateNextEpicMysticalChest(std::vector<CardData>& playerCardsIds,
                                                                  std::int32_t playerSeed, std::int32_t index,
                                                                  std::int32_t level, ChestSource source);
    static std::optional<ChestData> GenerateNextBattleChest(std::vector<CardData>& playerCardsIds,
                                                            std::int32_t playerSeed, std::int32_t index,
                                                            std::int32_t level, ChestSource source);
    static std::shared_ptr<ChestServerData> FindNextQuestChest(const std::vector<std::string>& cycle,
                                                               std::int32_t& index, std::int32_t level, bool showLogs);
};

} // namespace VT::DataContainers
