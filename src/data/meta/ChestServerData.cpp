/*
 * Builds the content of chests and decides which chest type a player gets next. The GenerateXxx
 * methods pick a type, mostly from a position in a cycle derived from the player's seed, and
 * StandardChestOf looks it up and calls GetStandardChest, which fills in times, state, cards and
 * currency. Cards come from GenerateCards: copies are split over rarities, then over a number of
 * different cards, and at last real cards are drawn with odds that lean toward those the player
 * holds few of. The random generator is shared state, so the order of seeding and drawing decides
 * the results. Cycle draws start from the player's seed, while chest contents are drawn after
 * seeding from the clock.
 */
#include "data/meta/ChestServerData.h"

#include "core/util/CollectionExtensions.h"
#include "core/util/CommonExtensions.h"
#include "core/util/DateTime.h"
#include "core/util/Distributions.h"
#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/json/DataAssets.h"
#include "data/localization/Localization.h"
#include "data/meta/LevelLists.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/MetaText.h"
#include "data/records/CardServerData.h"
#include "data/records/CardUpgradeServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/registry/RegistryData.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/math/Uuid.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

namespace VT::DataContainers {

VT_DESCRIBE(CardsAcquiringParameters) {
    VT_FIELD(Count);
    VT_FIELD(PackedRarityProbabilityDistibution);
}

VT_DESCRIBE(ChestControllerData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(GUID);
    VT_FIELD(KillsNeedCount);
    VT_FIELD(KillsChestDataId);
    VT_FIELD(KillsMaxChests);
    VT_FIELD(CycleNeedKeyCount);
    VT_FIELD(EarlyOpenCurrencyAmountPerTenMinutes);
    VT_FIELD(Omega);
    VT_FIELD(FakeCardCount);
    VT_FIELD(FakeNotFoundCardCount);
    // GenerateCards reads the three lists ending in _P instead of their plain namesakes when the
    // chest has IsPaidTome set.
    VT_FIELD(Omega_P);
    VT_FIELD(FakeCardCount_P);
    VT_FIELD(FakeNotFoundCardCount_P);
    VT_FIELD(WithFakeNotFoundCards);
}
VT_DATA_ASSET(ChestControllerData);

VT_DESCRIBE(ChestServerData) {
    VT_BASE(Identified);
    VT_FIELD(GUID);
    // The sprites and the title style are marked to stay out of JSON and merging, unlike the plain
    // balance values around them.
    VT_FIELD(Sprite).JsonIgnore().MergeIgnore();
    VT_FIELD(HighlightSprite).JsonIgnore().MergeIgnore();
    VT_FIELD(BacklightSprite).JsonIgnore().MergeIgnore();
    VT_FIELD(Assembled);
    VT_FIELD(FriendlyName);
    VT_FIELD(UnlockingDuration);
    VT_FIELD(KeyNeedCount);
    VT_FIELD(IsLeagueReward);
    VT_FIELD(MinLeagueStageId);
    VT_FIELD(SortPriority);
    VT_FIELD(IsPaidTome);
    VT_FIELD(PurchaseSound);
    VT_FIELD(TitleStyle).JsonIgnore().MergeIgnore();
    VT_FIELD(CanBeEarlyOpen);
    VT_FIELD(EarlyOpenCurrencyId);
    VT_FIELD(CanContainSoftCurrency);
    VT_FIELD(SoftCurrencyAmountDeviationPercentage);
    VT_FIELD(SoftCurrencyAmountDeviationCount);
    VT_FIELD(SoftCurrencyAmountPerLevel);
    VT_FIELD(HardCurrencyContainProbability);
    VT_FIELD(HardCurrencyAmountDeviationPercentage);
    VT_FIELD(HardCurrencyAmountDeviationCount);
    VT_FIELD(HardCurrencyAmountPerLevel);
    VT_FIELD(CanContainCards);
    VT_FIELD(CardsIdsAmountMinimum);
    VT_FIELD(CardsIdsAmountMaximum);
    VT_FIELD(CardsGuaranteedIds);
    VT_FIELD(CardsAquiringParametersPerLevel);
    VT_FIELD(IsDailyQuestReward);
    VT_FIELD(CountInQuestCycle);
    VT_FIELD(QuestPointNeedCount);
    VT_FIELD(QuestMinLeagueStageId);
}
VT_DATA_ASSET(ChestServerData);

namespace {

// Also the length of the cycle that holds the Epic and SuperMagic positions, so changing it moves
// those chests too.
constexpr std::int32_t LegendaryCycle = 500;
// Taken from the table itself, so that a wrapped index stays inside MainCycle when entries are
// added or removed.
constexpr std::int32_t MainCycleLength = static_cast<std::int32_t>(ChestServerData::MainCycle.size());

// Truncation toward zero that stays defined for any float.
std::int32_t Truncate(float value) {
    // Written as a negated comparison so that NaN enters this branch as well: it compares false
    // with everything, and the next line turns it into 0. Values at or below -2147483648 give
    // INT32_MIN.
    if (!(value > -2147483648.0F)) {
        return value != value ? 0 : INT32_MIN;
    }
    // INT32_MAX has no exact float, so the test uses 2147483648; casting that value or a larger
    // one to 32 bits would be undefined.
    if (value >= 2147483648.0F) {
        return INT32_MAX;
    }
    return static_cast<std::int32_t>(value);
}

// The remainder in [0, divisor) (counters are never negative; this keeps a bad one in range).
std::int32_t Wrap(std::int64_t value, std::int32_t divisor) {
    // C++ keeps the sign of the dividend: -3 % 500 is -3, which the next line lifts to 497. The
    // divisor must be positive.
    const std::int64_t remainder = value % divisor;
    return static_cast<std::int32_t>(remainder < 0 ? remainder + divisor : remainder);
}

// Adds as unsigned numbers because signed overflow is undefined: INT32_MAX plus 1 gives INT32_MIN
// here.
std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// Must match the size 4 of the per-rarity arrays below, which are indexed by rarity without a
// bounds check.
constexpr std::int32_t RarityCount = 4;

std::int32_t RarityOf(const CardServerData& card) {
    return static_cast<std::int32_t>(card.Rarity());
}

// Usage is a set of flags, so a card with other uses besides chests passes too.
bool UsedInChests(const CardServerData& card) {
    return (static_cast<std::int32_t>(card.Usage()) & static_cast<std::int32_t>(CardUsageFlags::UseInChest)) != 0;
}

// Returns the first entry with the id, or null. The pointer leads into the given vector and is
// valid only until that vector is resized or destroyed.
const CardData* FindCard(const std::vector<CardData>& cards, std::string_view id) {
    for (const CardData& card : cards) {
        if (card.Id == id) {
            return &card;
        }
    }
    return nullptr;
}

// The common way from a type id to a finished chest. An unknown id is logged and gives an empty
// result, which the callers pass on or answer by trying another kind of chest.
std::optional<ChestData> StandardChestOf(std::string_view chestId, std::vector<CardData>& playerCards,
                                         std::int32_t level, ChestSource source) {
    auto type = RegistryData::GetDataById<ChestServerData>(chestId);
    if (!type) {
        KLogger::LogErrorFormat("[ChestServerData] The chest type \"{0}\" is missing from the data.", chestId);
        return std::nullopt;
    }
    return type->GetStandardChest(playerCards, level, source);
}

} // namespace

// Splits Count copies over the rarities. Each rarity first gets the whole part of its expected
// number, and the copies left over are drawn one by one by the fractions. With Count 10 and
// expectations 7.5 and 2.5, 7 and 2 are fixed and one draw decides the tenth. gettedRarities holds
// the extra copies dropped so far and steers these draws toward rarities that are behind.
std::vector<std::int32_t>
CardsAcquiringParameters::GenerateCountOverRarities(const std::vector<std::int32_t>& gettedRarities) const {
    // Static, so that the reference below has a living empty list to bind to when there is no
    // distribution. The result is then empty, and the caller pads it.
    static const std::vector<float> none;
    const std::vector<float>& distribution =
        PackedRarityProbabilityDistibution ? *PackedRarityProbabilityDistibution : none;
    const std::size_t count = distribution.size();
    std::vector<std::int32_t> result(count);
    std::vector<float> fractions(count);
    std::vector<std::int32_t> given(count, 0);
    std::int32_t got = 0;
    for (std::int32_t value : gettedRarities) {
        got += value;
    }
    std::int32_t base = 0;
    for (std::size_t r = 0; r < count; ++r) {
        result[r] = Engine::Mathf::FloorToInt(distribution[r]);
        fractions[r] = distribution[r] - static_cast<float>(result[r]);
        base += result[r];
    }
    std::vector<float> weights(count);
    // Starts at the copies already fixed, so it runs Count - base times. The test for count keeps
    // an empty distribution from reaching a draw with nothing to pick from.
    for (std::int32_t pass = base; pass < Count && count > 0; ++pass) {
        float total = 0;
        for (std::size_t r = 0; r < count; ++r) {
            // Positive when a rarity got less than its share. With fraction 0.5, 4 extras so far
            // and 1 of them in this rarity, the exponent is 0.5 * 4 - 1 = 1 and the weight 10; a
            // copy given in this call lowers it to 0 for an unchanged fraction. The clamp keeps
            // weights between 0.000001 and 1000000.
            const float exponent =
                std::clamp(fractions[r] * static_cast<float>(got) - static_cast<float>(Detail::At(gettedRarities, r)) -
                               static_cast<float>(given[r]),
                           -6.0F, 6.0F);
            weights[r] = std::pow(10.0F, exponent);
            total += weights[r];
        }
        float sum = 0;
        for (std::size_t r = 0; r < count; ++r) {
            // The fractions are overwritten, so a later pass continues from the corrected values
            // and not from the original expectation.
            fractions[r] = weights[r] * fractions[r] / total;
            sum += fractions[r];
        }
        // If all fractions are 0 the sum is 0 too, and dividing by it would fill the list with
        // NaN.
        if (!CommonExtensions::Approximately(sum, 0.0F)) {
            for (float& fraction : fractions) {
                fraction /= sum;
            }
        }
        // A rarity past its expectation gets no more; its share falls through to Common in the draw.
        for (std::size_t r = 0; r < count; ++r) {
            if (static_cast<float>(result[r]) > distribution[r]) {
                fractions[r] = 0;
            }
        }
        const auto index = static_cast<std::size_t>(Distributions::StatisticalDistribution_RandomIndex(fractions));
        result[index] += 1;
        given[index] += 1;
    }
    return result;
}

// The expected copies must not be negative or add up to more than Count. Otherwise the whole parts
// alone could exceed the chest's size, as the drawing loop only adds copies. A missing
// distribution counts as a sum of 0.
bool CardsAcquiringParameters::IsValid() const {
    float sum = 0;
    if (PackedRarityProbabilityDistibution) {
        for (float value : *PackedRarityProbabilityDistibution) {
            if (value < 0) {
                return false;
            }
            sum += value;
        }
    }
    return sum <= static_cast<float>(Count);
}

std::int32_t ChestServerData::GetChestId() const {
    return GetChestId(Id);
}

// Gives the slot of CardData::RandomCardsDropped that belongs to a chest type. The free chest and
// both tutorial ones share slot 1, and an unknown id gives -1. GenerateCards uses the slots from 1
// up only, so neither -1 nor 0 reaches the counters.
std::int32_t ChestServerData::GetChestId(std::string_view id) {
    struct Kind {
        std::string_view Id;
        std::int32_t Index;
    };
    static constexpr Kind kinds[] = {
        {CHEST_TYPE_WOODEN, 0},          {CHEST_TYPE_FREE, 1},         {CHEST_TYPE_TUTORIAL_FREE, 1},
        {CHEST_TYPE_TUTORIAL_FREE_2, 1}, {CHEST_TYPE_CHAMPION, 2},     {CHEST_TYPE_SILVER, 3},
        {CHEST_TYPE_GOLDEN, 4},          {CHEST_TYPE_MAGIC, 5},        {CHEST_TYPE_GIANT, 6},
        {CHEST_TYPE_SUPERMAGIC, 7},      {CHEST_TYPE_EPIC, 8},         {CHEST_TYPE_LEGENDARY, 9},
        {CHEST_TYPE_PAID_ICE, 10},       {CHEST_TYPE_PAID_MIRAGE, 11}, {CHEST_TYPE_PAID_REWIND, 12},
    };
    for (const Kind& kind : kinds) {
        if (kind.Id == id) {
            return kind.Index;
        }
    }
    return -1;
}

std::string ChestServerData::GetChestLeagueName(std::string_view nameId) {
    return "UI_LEAGUE_LEAGUE_TXT_" + Detail::ToUpperAscii(nameId);
}

// Creates a chest of this type for the given league stage. The card vector is not const because
// GenerateCards may lengthen the drop counters of the player's cards.
ChestData ChestServerData::GetStandardChest(std::vector<CardData>& playerCardIds, std::int32_t level,
                                            ChestSource source) const {
    const Engine::KeepRandomState keepWorldSequence;
    ChestData chest;
    chest.GUID = Engine::Uuid::NewV4().ToString();
    chest.Level = level;
    chest.Id = Id;
    chest.ReceivedAt = TimeUtils::UtcToInnerTime(DateTime::UtcNow());
    chest.UnlockedAt = TimeUtils::UtcToInnerTime(DateTime::UtcNow() + TimeSpan::FromSeconds(UnlockingDuration));
    chest.Source = source;
    chest.ChestIndex = -1;
    // An unassembled chest starts in NotAssembled and gets no NotAcquiredAt here; an assembled one
    // is ready from the moment it is received.
    chest.State = Assembled ? ChestState::NotAcquired : ChestState::NotAssembled;
    if (Assembled) {
        chest.NotAcquiredAt = chest.ReceivedAt;
    }
    if (CanContainCards) {
        chest.Cards = GenerateCards(playerCardIds, level);
    }
    // Seeded again after the cards, so the currency draws do not continue a sequence that a caller
    // started from the player's seed, even for a chest without cards.
    Engine::Random::SeedFromClock();
    if (CanContainSoftCurrency) {
        chest.SoftCurrencyAmount = GetSoftCurrency(level);
    }
    const float draw = Engine::Random::value(); // drawn whether or not the chest can hold gems
    // The comparison is strict, so a probability of 0 never gives gems, and one of 0.25 gives them
    // for draws below 0.25.
    if (HardCurrencyContainProbability > draw) {
        chest.HardCurrencyAmount = GetHardCurrency(level);
    }
    return chest;
}

// The base amount of the level is shifted twice, first by a share of itself and then by a whole
// number. With 100, a percentage of 0.1 and a count of 5, the first shift lies within -10 to 10
// and the second within -5 to 5, so the result lies between 85 and 115.
std::int32_t ChestServerData::GetSoftCurrency(std::int32_t level) const {
    std::int32_t amount = Detail::ClampedAt(SoftCurrencyAmountPerLevel, level);
    const float percentage = SoftCurrencyAmountDeviationPercentage;
    if (percentage > 0) {
        amount += Truncate(
            Engine::Random::Range(percentage * static_cast<float>(-amount), percentage * static_cast<float>(amount)));
    }
    const std::int32_t deviation = SoftCurrencyAmountDeviationCount;
    if (deviation >= 1) {
        // The upper bound of the whole-number Range is exclusive, hence the + 1 that makes the
        // deviation symmetric.
        amount += Engine::Random::Range(-deviation, deviation + 1);
    }
    return amount;
}

std::int32_t ChestServerData::GetHardCurrency(std::int32_t level) const {
    std::int32_t amount = Detail::ClampedAt(HardCurrencyAmountPerLevel, level);
    const float percentage = HardCurrencyAmountDeviationPercentage;
    if (percentage > 0) {
        amount += Truncate(
            Engine::Random::Range(percentage * static_cast<float>(-amount), percentage * static_cast<float>(amount)));
    }
    const Engine::Vector2Int range = HardCurrencyAmountDeviationCount;
    // Unlike the gold deviation this is a pair of bounds that need not be symmetric: (-1, 3) adds
    // -1 to 3. The pair (0, 0) means no shift and costs no draw.
    if (range.sqrMagnitude() >= 1) {
        amount += Engine::Random::Range(range.x, range.y + 1);
    }
    return amount;
}

// Turns the copies needed per upgrade into running totals for each rarity: 1, 2, 4 become 1, 3, 7.
// GenerateCards reads them by card level to count the copies already spent on a card. Without the
// balance table the four lists stay empty.
std::array<std::vector<std::int32_t>, 4> ChestServerData::CalculateCardDuplicates() {
    std::array<std::vector<std::int32_t>, 4> duplicates;
    const auto table = RecordsRegistryData::CardUpgradeBalance();
    if (!table) {
        KLogger::LogError("[ChestServerData] CardUpgradeServerData is missing from the data: no copies are counted.");
        return duplicates;
    }
    for (std::int32_t rarity = 0; rarity < RarityCount; ++rarity) {
        const NullableList<std::int32_t>& counts = table->GetCardsCountByRarity(rarity);
        std::int32_t sum = 0;
        for (std::int32_t copies : counts ? *counts : std::vector<std::int32_t>{}) {
            sum += copies;
            duplicates[static_cast<std::size_t>(rarity)].push_back(sum);
        }
    }
    return duplicates;
}

// Lists a rarity once for each copy beyond the whole part of its expectation, in rising order of
// rarity. Counts 8 and 2 against 7.5 and 2.5 give one entry, rarity 0. GenerateCards uses up the
// entries to mark cards with ContainsRare.
std::vector<std::int32_t> ChestServerData::CalculateDroppedRarities(const std::vector<std::int32_t>& perRarity,
                                                                    const CardsAcquiringParameters& parameters) {
    std::vector<std::int32_t> rarities;
    for (std::int32_t rarity = 0; rarity < RarityCount; ++rarity) {
        const std::int32_t extra =
            Detail::At(perRarity, rarity) -
            Engine::Mathf::FloorToInt(Detail::At(parameters.PackedRarityProbabilityDistibution, rarity));
        for (std::int32_t i = 0; i < extra; ++i) {
            rarities.push_back(rarity);
        }
    }
    return rarities;
}

// Decides how many different cards each rarity contributes. A rarity that has copies starts with
// one, and further ones are drawn until the total reaches a random target.
std::array<std::int32_t, 4>
ChestServerData::CalculateTypesCountOverRarities(const std::vector<std::int32_t>& perRarity,
                                                 const std::array<std::int32_t, 4>& poolCounts) const {
    std::array<std::int32_t, 4> types{};
    std::int32_t cards = 0;
    std::int32_t withCards = 0;
    for (std::int32_t value : perRarity) {
        cards += value;
    }
    for (std::size_t r = 0; r < types.size(); ++r) {
        types[r] = Detail::At(perRarity, r) > 0 ? 1 : 0;
        withCards += types[r];
    }
    const std::int32_t drawn = Engine::Random::Range(CardsIdsAmountMinimum, CardsIdsAmountMaximum + 1);
    // At least one card for each rarity that has copies, and no more cards than copies. With no
    // copies at all the target is 0, so the loop that divides by cards does not run.
    const std::int32_t target = std::min(std::max(withCards, drawn), cards);
    for (std::int32_t step = withCards; step < target; ++step) {
        std::array<float, 4> weights{};
        for (std::size_t r = 0; r < weights.size(); ++r) {
            // The weight is the number of copies not yet backed by a card of their own. With 8 and
            // 2 copies and one card each, the weights are 7/10 and 1/10. A rarity with as many
            // cards as copies drops to 0, unless it holds all the copies.
            const std::int32_t count = Detail::At(perRarity, r);
            // Not normalised: the shortfall of the weights goes to Common.
            weights[r] =
                count == cards ? 1.0F : static_cast<float>(std::max(count - types[r], 0)) / static_cast<float>(cards);
        }
        types[static_cast<std::size_t>(Distributions::StatisticalDistribution_RandomIndex(weights))] += 1;
    }
    // Fewer cards may be available than were drawn. Capping lowers the variety, not the copies:
    // the next step spreads the same count over fewer cards. A rarity with an empty pool ends with
    // no card.
    for (std::size_t r = 0; r < types.size(); ++r) {
        types[r] = std::min(types[r], poolCounts[r]);
    }
    return types;
}

// Splits each rarity's copies over its cards in proportion to random draws, then corrects rounding
// so that the shares add up to the count.
std::array<std::vector<std::int32_t>, 4>
ChestServerData::GenerateCardsCountOverCardType(const std::vector<std::int32_t>& perRarity,
                                                const std::array<std::int32_t, 4>& types) {
    std::array<std::vector<std::int32_t>, 4> shares;
    for (std::size_t r = 0; r < shares.size(); ++r) {
        const std::int32_t count = Detail::At(perRarity, r);
        std::vector<float> draws;
        float total = 0;
        for (std::int32_t i = 0; i < types[r]; ++i) {
            draws.push_back(Engine::Random::value());
            total += draws.back();
        }
        std::vector<std::int32_t>& list = shares[r];
        std::int32_t sum = 0;
        for (float draw : draws) {
            // All draws at 0 leave nothing to share out: every card gets the minimum of one.
            const std::int32_t share =
                total > 0 ? std::max(1, Engine::Mathf::FloorToInt(draw * static_cast<float>(count) / total)) : 1;
            list.push_back(share);
            sum += share;
        }
        // The minimum of one can push the sum too high, and the largest share pays for it. With 3
        // copies and draws 0.9, 0.05 and 0.05 the shares are 2, 1 and 1; the sum is 4, so the 2
        // becomes 3 + 2 - 4 = 1.
        if (sum > count) {
            std::size_t largest = 0;
            for (std::size_t i = 1; i < list.size(); ++i) {
                if (list[i] > list[largest]) {
                    largest = i;
                }
            }
            list[largest] = count + list[largest] - sum;
        } else {
            // Copies lost to rounding down go to random cards one at a time. The test for an empty
            // list is needed because a rarity without cards would otherwise never reach its count.
            while (sum < count && !list.empty()) {
                list[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))] += 1;
                sum += 1;
            }
        }
    }
    return shares;
}

// Draws the cards of a chest. It first measures what the player holds per rarity, then fixes the
// counts, and finally picks a card for each share. Missing controller data or card parameters give
// a chest without cards. The drop counters are read and lengthened here, but not raised.
std::vector<CardItemData> ChestServerData::GenerateCards(std::vector<CardData>& playerCardIds,
                                                         std::int32_t level) const {
    const Engine::KeepRandomState keepWorldSequence;
    Engine::Random::SeedFromClock();
    const auto duplicates = CalculateCardDuplicates();
    const auto controller = MetaRegistryData::ChestControllerData();
    if (!controller) {
        KLogger::LogError("[ChestServerData] ChestControllerData is missing from the data: the chest gets no cards.");
        return {};
    }
    const NullableList<float>& omega = IsPaidTome ? controller->Omega_P : controller->Omega;
    const NullableList<float>& fake = IsPaidTome ? controller->FakeCardCount_P : controller->FakeCardCount;
    const NullableList<float>& notFound =
        IsPaidTome ? controller->FakeNotFoundCardCount_P : controller->FakeNotFoundCardCount;

    // Cards that chests may hold in general, regardless of league. The player's averages are taken
    // over these, while the narrower pool below decides what can drop.
    std::vector<std::shared_ptr<CardServerData>> candidates;
    for (auto& card : RegistryData::GetDataList<CardServerData>()) {
        if (card->Hide() || !UsedInChests(*card) || card->IsComingSoon()) {
            continue;
        }
        // The rarity indexes the arrays of four below, so a value outside 0 to 3 must not get past
        // this point.
        if (RarityOf(*card) < 0 || RarityOf(*card) >= RarityCount) {
            KLogger::LogErrorFormat(
                "[ChestServerData] The card \"{0}\" has no rarity 0 to 3 ({1}): left out of chests.", card->Id,
                RarityOf(*card));
            continue;
        }
        candidates.push_back(std::move(card));
    }

    std::array<std::int32_t, 4> extras{};
    std::array<std::int32_t, 4> held{};
    std::array<std::int32_t, 4> owned{};
    std::array<std::int32_t, 4> progress{};
    const std::int32_t kind = GetChestId();
    for (CardData& card : playerCardIds) {
        const auto candidate =
            std::find_if(candidates.begin(), candidates.end(), [&](const auto& c) { return c->Id == card.Id; });
        if (candidate == candidates.end()) {
            continue;
        }
        const auto r = static_cast<std::size_t>(RarityOf(**candidate));
        if (kind >= 1) {
            auto& dropped = card.RandomCardsDropped;
            if (!dropped) {
                dropped.emplace();
            }
            // Pads with zeros until the slot exists, as the list may be missing or may be shorter
            // than this chest type needs. This changes the player's own record.
            while (dropped->size() < static_cast<std::size_t>(kind) + 1) {
                dropped->push_back(0);
            }
            extras[r] += (*dropped)[static_cast<std::size_t>(kind)];
        }
        held[r] += card.Count;
        // The progress of a card is the copies spent to reach its level plus those in hand, but at
        // least the configured floor. A running total of 3 and a Count of 2 make 5; with a floor
        // of 10 the card counts as 10.
        progress[r] += std::max(Detail::ClampedAt(duplicates[r], card.Level) + card.Count,
                                Truncate(Detail::At(fake, static_cast<std::int64_t>(r))));
        owned[r] += 1;
    }
    std::array<float, 4> averageHeld{};
    std::array<float, 4> averageProgress{};
    for (std::size_t r = 0; r < averageHeld.size(); ++r) {
        // The divisor is at least 1, so a rarity the player has no cards of gets an average of 0
        // instead of a division by zero.
        averageHeld[r] = static_cast<float>(held[r]) / static_cast<float>(std::max(1, owned[r]));
        averageProgress[r] = static_cast<float>(progress[r]) / static_cast<float>(std::max(1, owned[r]));
    }

    // Cards of later leagues only when the player already has them.
    std::vector<const CardServerData*> pool;
    std::array<std::int32_t, 4> poolCounts{};
    for (const auto& card : candidates) {
        // The division drops the remainder: at level 7 it gives 2, so cards unlocked in leagues 0
        // to 2 pass.
        if (card->UnlockedInLeague() > level / 3 && !FindCard(playerCardIds, card->Id)) {
            continue;
        }
        pool.push_back(card.get());
        poolCounts[static_cast<std::size_t>(RarityOf(*card))] += 1;
    }

    // Checked before the lookup below, because an empty list has no entry to clamp to.
    if (Detail::CountOf(CardsAquiringParametersPerLevel) == 0) {
        KLogger::LogErrorFormat(
            "[ChestServerData] The chest type \"{0}\" has no card parameters: the chest gets no cards.", Id);
        return {};
    }
    const CardsAcquiringParameters parameters = Detail::ClampedAt(CardsAquiringParametersPerLevel, level);
    std::vector<std::int32_t> perRarity =
        parameters.GenerateCountOverRarities(std::vector<std::int32_t>(extras.begin(), extras.end()));
    // The distribution may name fewer than four rarities; the missing ones get 0 copies.
    perRarity.resize(RarityCount, 0);
    // These calls depend on each other: the counts per rarity set the number of cards, and that
    // number sets how many shares there are.
    std::vector<std::int32_t> droppedRarities = CalculateDroppedRarities(perRarity, parameters);
    const auto types = CalculateTypesCountOverRarities(perRarity, poolCounts);
    const auto shares = GenerateCardsCountOverCardType(perRarity, types);

    std::vector<CardItemData> result;
    for (std::size_t r = 0; r < shares.size(); ++r) {
        std::vector<const CardServerData*> cards;
        for (const CardServerData* card : pool) {
            if (static_cast<std::size_t>(RarityOf(*card)) == r) {
                cards.push_back(card);
            }
        }
        // Sets how much the player should hold for a card not to count as lagging: either the
        // average progress including spent copies, or just the average in hand.
        const float reference = controller->WithFakeNotFoundCards ? averageProgress[r] : averageHeld[r];
        const float fakeCount = Detail::At(fake, static_cast<std::int64_t>(r));
        const float spread = Detail::At(omega, static_cast<std::int64_t>(r));
        std::vector<float> probabilities;
        for (const CardServerData* card : cards) {
            const CardData* mine = FindCard(playerCardIds, card->Id);
            const std::int32_t copies = mine ? mine->Count : 0;
            float count;
            if (copies != 0) {
                count = static_cast<float>(copies);
                // A card more than a tenth below the reference is treated as scarcer than it is.
                // With reference 20, 10 copies, an average of 15 and a fake count of 8, count
                // becomes min(10, 15 - 8) = 7.
                if (reference - static_cast<float>(copies) > 0.1F * reference) {
                    count = std::min(static_cast<float>(copies), averageHeld[r] - fakeCount);
                }
            } else {
                // For a card with no copies in hand the average cancels out in the exponent below,
                // leaving minus the configured value over the spread. A negative setting therefore
                // raises its odds and a positive one lowers them.
                count = Detail::At(notFound, static_cast<std::int64_t>(r)) + averageHeld[r];
            }
            // Fewer copies than average mean a higher weight, and a smaller spread sharpens the
            // difference. With average 15 and spread 4, a count of 7 gives 10 to the power 2 =
            // 100, a count of 15 gives 1, and a count of 19 gives 0.1.
            probabilities.push_back(std::pow(10.0F, (averageHeld[r] - count) / spread));
        }
        ListExtensions::Normalize(probabilities);
        for (std::int32_t share : shares[r]) {
            if (cards.empty()) {
                break;
            }
            auto index = static_cast<std::size_t>(Distributions::StatisticalDistribution_RandomIndex(probabilities));
            // Guards the indexing below: a result outside the list falls back to the first card.
            if (index >= cards.size()) {
                index = 0;
            }
            CardItemData item;
            item.Id = cards[index]->Id;
            item.Count = share;
            // Each extra copy marks one card entry of its rarity, first come first served. With
            // extras 0, 0 and 1, the first two cards of rarity 0 and the first of rarity 1 are
            // marked.
            const auto extra = std::find(droppedRarities.begin(), droppedRarities.end(), static_cast<std::int32_t>(r));
            if (extra != droppedRarities.end()) {
                item.ContainsRare = true;
                droppedRarities.erase(extra);
            }
            result.push_back(std::move(item));
            // No card twice in one chest.
            cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(index));
            // Must remove the same index as the line above, since the two lists are matched by
            // position. The remaining odds are then scaled up again for the next draw.
            probabilities.erase(probabilities.begin() + static_cast<std::ptrdiff_t>(index));
            ListExtensions::Normalize(probabilities);
        }
    }
    // Extra Common cards the parameters did not expect come out at zero or below: each gets one copy.
    for (CardItemData& item : result) {
        if (item.Count < 1) {
            item.Count = 1;
        }
    }
    return result;
}

// Translates the codes stored in MainCycle, which differ from the numbers of GetChestId: Golden is
// 2 here and 4 there. Codes not listed give the Silver chest.
std::string_view ChestServerData::GetChestData(std::int32_t code) {
    switch (code) {
    case 2:
        return CHEST_TYPE_GOLDEN;
    case 3:
        return CHEST_TYPE_GIANT;
    case 4:
        return CHEST_TYPE_MAGIC;
    default:
        return CHEST_TYPE_SILVER;
    }
}

// Tries the rarest kind first and falls back to the battle cycle, which has a chest at every
// position. Each attempt seeds the generator anew, so its outcome does not depend on the ones
// before. The three indexes are taken by value, so advancing them is left to the caller.
std::optional<ChestData> ChestServerData::GenerateNextChest(std::vector<CardData>& playerCardsIds,
                                                            std::int32_t playerSeed, std::int32_t commonAcquiringIndex,
                                                            std::int32_t epicMysticalAcquiringIndex,
                                                            std::int32_t legendaryAcquiringIndex, std::int32_t level,
                                                            ChestSource source) {
    const Engine::KeepRandomState keepWorldSequence;
    auto chest = GenerateNextLegendaryChest(playerCardsIds, playerSeed, legendaryAcquiringIndex, level, source);
    if (!chest) {
        chest = GenerateNextEpicMysticalChest(playerCardsIds, playerSeed, epicMysticalAcquiringIndex, level, source);
    }
    if (!chest) {
        chest = GenerateNextBattleChest(playerCardsIds, playerSeed, commonAcquiringIndex, level, source);
    }
    Engine::Random::SeedFromClock();
    return chest;
}

namespace {
// The first draw below the cycle after seeding, drawn again once per whole cycle of the index.
std::int32_t SeededCycleStart(std::int32_t index, std::int32_t cycle) {
    // The start stays the same within one block of the index and changes with the next. With a
    // cycle of 500, indexes 0 to 499 use the first draw, and index 1200 uses the third, as 1200 /
    // 500 = 2 further draws are made. A negative index uses the first.
    std::int32_t start = Engine::Random::Range(0, cycle);
    for (std::int32_t block = 0; index >= cycle && block < index / cycle; ++block) {
        start = Engine::Random::Range(0, cycle);
    }
    return start;
}
} // namespace

// Gives the shift and the winning position for the block that the index lies in. The position is
// drawn after seeding with Start, so it depends on nothing else. As Start is constant over a block
// of 500 indexes, exactly one index in each block hits.
ChestServerData::LegendaryCycleDraw ChestServerData::DrawLegendaryCycle(std::int32_t playerSeed, std::int32_t index) {
    LegendaryCycleDraw draw;
    Engine::Random::InitState(playerSeed);
    draw.Start = SeededCycleStart(index, LegendaryCycle);
    Engine::Random::InitState(draw.Start);
    draw.Position = Engine::Random::Range(0, LegendaryCycle);
    return draw;
}

ChestServerData::EpicMysticalCycleDraw ChestServerData::DrawEpicMysticalCycle(std::int32_t playerSeed,
                                                                              std::int32_t index) {
    EpicMysticalCycleDraw draw;
    Engine::Random::InitState(playerSeed);
    (void)Engine::Random::value();
    // The value drawn and dropped after seeding moves this cycle one step along the player's
    // sequence, so its Start is not simply the one of the legendary cycle.
    draw.Start = SeededCycleStart(index, LegendaryCycle);
    Engine::Random::InitState(draw.Start);
    // Mystical is drawn before Epic; swapping the two would change which indexes win for existing
    // players.
    draw.Mystical = Engine::Random::Range(0, LegendaryCycle);
    draw.Epic = Engine::Random::Range(0, LegendaryCycle);
    return draw;
}

// Drops two values after seeding, one more than the Epic cycle, to take its start from yet another
// place in the player's sequence.
std::int32_t ChestServerData::DrawBattleCycleStart(std::int32_t playerSeed, std::int32_t index) {
    Engine::Random::InitState(playerSeed);
    (void)Engine::Random::value();
    (void)Engine::Random::value();
    return SeededCycleStart(index, MainCycleLength);
}

std::optional<ChestData> ChestServerData::GenerateNextLegendaryChest(std::vector<CardData>& playerCardsIds,
                                                                     std::int32_t playerSeed, std::int32_t index,
                                                                     std::int32_t level, ChestSource source) {
    const LegendaryCycleDraw cycle = DrawLegendaryCycle(playerSeed, index);
    // With Start 120 and Position 70, index 450 hits, as 570 wraps to 70. The sum is made in 64
    // bits so that a large index cannot overflow. Below level 6 a hit is passed over, not saved
    // for later.
    if (level >= 6 && Wrap(static_cast<std::int64_t>(index) + cycle.Start, LegendaryCycle) == cycle.Position) {
        return StandardChestOf(CHEST_TYPE_LEGENDARY, playerCardsIds, level, source);
    }
    return std::nullopt;
}

std::optional<ChestData> ChestServerData::GenerateNextEpicMysticalChest(std::vector<CardData>& playerCardsIds,
                                                                        std::int32_t playerSeed, std::int32_t index,
                                                                        std::int32_t level, ChestSource source) {
    const EpicMysticalCycleDraw cycle = DrawEpicMysticalCycle(playerSeed, index);
    if (level < 3) {
        return std::nullopt;
    }
    const std::int32_t position = Wrap(static_cast<std::int64_t>(index) + cycle.Start, LegendaryCycle);
    // Both positions come from the same range and can coincide. Epic is tested first, so it wins
    // and that block has no SuperMagic chest.
    if (position == cycle.Epic) {
        return StandardChestOf(CHEST_TYPE_EPIC, playerCardsIds, level, source);
    }
    if (position == cycle.Mystical) {
        return StandardChestOf(CHEST_TYPE_SUPERMAGIC, playerCardsIds, level, source);
    }
    return std::nullopt;
}

// The start shifts where in MainCycle the player begins, and the index then walks through the
// table and wraps at its end. An empty result is possible only when the chosen type is not in the
// data.
std::optional<ChestData> ChestServerData::GenerateNextBattleChest(std::vector<CardData>& playerCardsIds,
                                                                  std::int32_t playerSeed, std::int32_t index,
                                                                  std::int32_t level, ChestSource source) {
    const std::int32_t offset = DrawBattleCycleStart(playerSeed, index);
    const std::int32_t code =
        MainCycle[static_cast<std::size_t>(Wrap(static_cast<std::int64_t>(offset) + index, MainCycleLength))];
    auto chest = StandardChestOf(GetChestData(code), playerCardsIds, level, source);
    Engine::Random::SeedFromClock();
    return chest;
}

// Reads MainCycle from its beginning without a seeded shift, so the first chests are the same for
// all players. A number outside the table is logged and gives no chest.
std::optional<ChestData> ChestServerData::GenerateStartChest(std::vector<CardData>& playerCardsIds,
                                                             std::int32_t startChestsOpen, std::int32_t level) {
    const Engine::KeepRandomState keepWorldSequence;
    if (startChestsOpen < 0 || startChestsOpen >= MainCycleLength) {
        KLogger::LogErrorFormat("[ChestServerData] There is no start chest number {0}.", startChestsOpen);
        return std::nullopt;
    }
    auto chest = StandardChestOf(GetChestData(MainCycle[static_cast<std::size_t>(startChestsOpen)]), playerCardsIds,
                                 level, ChestSource::BattleChests);
    Engine::Random::SeedFromClock();
    return chest;
}

// Uses the standard chest for its id, times and other fields, then replaces the cards and gold
// with fixed values. The state is set to NotAcquired even if the type is not marked as assembled.
// A gem amount, if one was drawn, stays.
std::optional<ChestData> ChestServerData::GenerateFirstTutorialTome(std::vector<CardData>& playerCardsIds,
                                                                    std::int32_t level) {
    auto chest = StandardChestOf(CHEST_TYPE_TUTORIAL_FREE, playerCardsIds, level, ChestSource::BattleChests);
    if (!chest) {
        return std::nullopt;
    }
    chest->State = ChestState::NotAcquired;
    chest->NotAcquiredAt = chest->ReceivedAt;
    std::vector<CardItemData> cards(3);
    cards[0].Id = "200002";
    cards[0].Count = 2;
    cards[1].Id = "200005";
    cards[1].Count = 1;
    cards[2].Id = "200010";
    cards[2].Count = 1;
    chest->Cards = std::move(cards);
    chest->SoftCurrencyAmount = 15;
    return chest;
}

// Replaces the generated cards with two copies of one of three starting cards and, where possible,
// one Epic card from league 0. Without a matching Epic card the error is logged and the chest is
// still returned with its first card.
std::optional<ChestData> ChestServerData::GenerateStartChestWithEpicCard(std::vector<CardData>& playerCardsIds,
                                                                         std::int32_t level) {
    const Engine::KeepRandomState keepWorldSequence;
    auto chest = StandardChestOf(CHEST_TYPE_TUTORIAL_FREE_2, playerCardsIds, level, ChestSource::BattleChests);
    if (!chest) {
        return std::nullopt;
    }
    chest->State = ChestState::NotAcquired;
    chest->NotAcquiredAt = chest->ReceivedAt;
    static constexpr std::string_view firstCards[] = {"200002", "200003", "200011"};
    std::vector<CardItemData> cards(1);
    cards[0].Id = firstCards[Engine::Random::Range(0, 3)];
    cards[0].Count = 2;
    std::vector<std::shared_ptr<CardServerData>> epics;
    for (auto& card : RegistryData::GetDataList<CardServerData>()) {
        if (card->UnlockedInLeague() == 0 && card->Rarity() == CardRarity::Epic && !card->IsComingSoon() &&
            !card->Hide()) {
            epics.push_back(std::move(card));
        }
    }
    if (epics.empty()) {
        KLogger::LogError("[ChestServerData] No Epic card of the first league qualifies for the start chest.");
    } else {
        const auto& epic = epics[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(epics.size())))];
        // If the drawn Epic card is the one already in the chest it is left out, so the chest does
        // not list the same card twice.
        if (epic->Id != cards[0].Id) {
            CardItemData item;
            item.Id = epic->Id;
            item.Count = 1;
            cards.push_back(std::move(item));
        }
    }
    chest->Cards = std::move(cards);
    chest->SoftCurrencyAmount = 15;
    return chest;
}

std::optional<ChestData> ChestServerData::GenerateFreeTome(std::vector<CardData>& playerCardsIds,
                                                           std::int32_t playerSeed, std::int32_t acquiringIndex,
                                                           std::int32_t level) {
    const Engine::KeepRandomState keepWorldSequence;
    // Neighbouring acquiring indexes give neighbouring seeds, and the wrapping sum stays defined
    // for a seed close to INT32_MAX.
    Engine::Random::InitState(WrappingAdd(playerSeed, acquiringIndex));
    auto chest = StandardChestOf(CHEST_TYPE_FREE, playerCardsIds, level, ChestSource::Unknown);
    Engine::Random::SeedFromClock();
    return chest;
}

std::optional<ChestData> ChestServerData::GenerateGiftChest(std::vector<CardData>& playerCardsIds,
                                                            std::string_view chestId, std::int32_t level) {
    const Engine::KeepRandomState keepWorldSequence;
    auto chest = StandardChestOf(chestId, playerCardsIds, level, ChestSource::DailyGifts);
    Engine::Random::SeedFromClock();
    return chest;
}

std::optional<ChestData> ChestServerData::GenerateStartQuestChest(std::vector<CardData>& playerCardsIds,
                                                                  std::uint8_t& startQuestChestOpen,
                                                                  std::int32_t level) {
    const Engine::KeepRandomState keepWorldSequence;
    const std::string_view id = startQuestChestOpen == 0 ? CHEST_TYPE_GOLDEN : CHEST_TYPE_GIANT;
    // Advanced before the chest is created, so the caller's counter moves on even when the type is
    // missing from the data. The id above was chosen from the old value: 0 gives Golden, later
    // values Giant.
    startQuestChestOpen = static_cast<std::uint8_t>(startQuestChestOpen + 1);
    auto chest = StandardChestOf(id, playerCardsIds, level, ChestSource::Quests);
    Engine::Random::SeedFromClock();
    return chest;
}

// Lists each quest chest type as often as its CountInQuestCycle says and shuffles the list: counts
// 3 and 1 give four entries. The parameter is not read, so the caller has to seed the generator
// first to get a repeatable order.
std::vector<std::string> ChestServerData::GetQuestCycle(std::int32_t /*seed*/) {
    std::vector<std::pair<std::string, std::int32_t>> counts;
    for (const auto& type : RegistryData::GetDataList<ChestServerData>()) {
        if (!type->IsDailyQuestReward) {
            continue;
        }
        // If several records share an id the first one sets the count; a second would otherwise
        // lengthen the cycle.
        const bool known =
            std::any_of(counts.begin(), counts.end(), [&](const auto& c) { return c.first == type->Id; });
        if (!known) {
            counts.emplace_back(type->Id, type->CountInQuestCycle);
        }
    }
    std::vector<std::string> cycle;
    for (const auto& [id, count] : counts) {
        for (std::int32_t i = 0; i < count; ++i) {
            cycle.push_back(id);
        }
    }
    ArrayExtensions::Shuffle(cycle);
    return cycle;
}

// Returns the next type in the cycle that the player's league stage allows and leaves index just
// behind it. Entries that are unknown or need a higher stage are used up on the way: from index 1,
// with entry 1 too high, it returns entry 2 and sets index to 3. Null means the end was reached.
std::shared_ptr<ChestServerData> ChestServerData::FindNextQuestChest(const std::vector<std::string>& cycle,
                                                                     std::int32_t& index, std::int32_t level,
                                                                     bool showLogs) {
    // A negative index would turn into a huge number in the cast below and end the search at once.
    index = std::max(index, 0);
    while (static_cast<std::size_t>(index) < cycle.size()) {
        const std::string& id = cycle[static_cast<std::size_t>(index)];
        ++index;
        auto type = RegistryData::GetDataById<ChestServerData>(id);
        if (!type) {
            continue;
        }
        if (type->QuestMinLeagueStageId > level) {
            if (showLogs) {
                KLogger::LogError("SKIP: " + Localization::GetText(type->FriendlyName));
            }
            continue;
        }
        if (showLogs) {
            KLogger::LogError("NEW TOME: " + Localization::GetText(type->FriendlyName));
        }
        return type;
    }
    return nullptr;
}

// The cycle itself is not stored: it is rebuilt from playerSeed on each call, and acquiringIndex
// tells how far the player has come. Both are updated in place, so the caller must keep them
// together.
std::optional<ChestData> ChestServerData::GenerateNextQuestChest(std::vector<CardData>& playerCardsIds,
                                                                 std::int32_t& playerSeed, std::int32_t& acquiringIndex,
                                                                 std::int32_t level, bool showLogs) {
    const Engine::KeepRandomState keepWorldSequence;
    Engine::Random::InitState(playerSeed);
    std::vector<std::string> cycle = GetQuestCycle(playerSeed);
    auto type = FindNextQuestChest(cycle, acquiringIndex, level, showLogs);
    // Reached also when the chest just found was the last entry, so that the next call starts a
    // fresh cycle. The new seed is drawn before the generator is seeded from the clock, so it
    // continues the sequence of the old one.
    if (static_cast<std::size_t>(acquiringIndex) >= cycle.size()) {
        playerSeed = Engine::Random::Range(0, 2147483647);
        acquiringIndex = 0;
        if (showLogs) {
            KLogger::LogError("CYCLE ENDED");
        }
    }
    // No type means the search ran to the end, so the block above has already set a new seed and
    // index 0. This second try searches that new cycle from its start. If it fails too, no type
    // fits the stage and looping on would not help.
    if (!type) {
        Engine::Random::InitState(playerSeed);
        cycle = GetQuestCycle(playerSeed);
        type = FindNextQuestChest(cycle, acquiringIndex, level, showLogs);
    }
    if (!type) {
        KLogger::LogErrorFormat("[ChestServerData] No quest chest type qualifies for league stage {0}.", level);
        Engine::Random::SeedFromClock();
        return std::nullopt;
    }
    ChestData chest = type->GetStandardChest(playerCardsIds, level, ChestSource::Quests);
    Engine::Random::SeedFromClock();
    return chest;
}

} // namespace VT::DataContainers
