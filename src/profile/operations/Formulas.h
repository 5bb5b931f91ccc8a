#pragma once

// The game's balance arithmetic: rating changes after a match, the weighted random choices of the economy,
// the next card of a match hand and the gem price of missing gold. Stateless: every call reads its balance
// records afresh and draws through Distributions.

#include "core/util/DateTime.h"
#include "data/profile/DailyOfferData.h"
#include "data/profile/DailyQuestData.h"
#include "data/profile/ProfileData.h"
#include "data/records/CardServerData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace VT::DataContainers {
class DailyQuestServerData;
class DailyQuestDifficultyServerData;
class DailyQuestRewardServerData;
class DailyQuestGiftServerData;

} // namespace VT::DataContainers

namespace VT::DataContainers::Customization {
class SkinServerData;
}

namespace VT::Requests {

class Formulas {
public:
    static constexpr std::int32_t ABILITIES_HAND_SIZE = 3;
    static constexpr std::int32_t ABILITIES_DECK_SIZE = 6;

    // The free-for-all change k * (points of the place - expected share of the field), halves to even, held
    // at the master-league bottom for a player at or above it. None (logged) when the record is missing or
    // does not cover the place, or has no rating ranges, or the field is empty.
    static std::optional<std::int32_t> CalculateRateChange(std::uint64_t rating, std::int32_t place,
                                                           std::span<const std::uint64_t> ratings);
    // The team change k * (1 or 0 - the team's share of both teams' strength), halves to even, held at the
    // bottom only for a player strictly above it. None (logged) without the record or its coefficient table.
    static std::optional<std::int32_t> CalculateTeamRatingDelta(bool winner, std::uint64_t rating,
                                                                std::span<const std::uint64_t> team,
                                                                std::span<const std::uint64_t> enemies);
    // Sum of 10^(r / sigma), the terms in float, the sum in double.
    static float CalculateTeamStrength(std::span<const std::uint64_t> ratings, std::uint64_t sigma);

    // Cards that waited longer than the mean are likelier; -1 takes no part. 0 when nothing takes part.
    static std::int32_t SelectNextAbility(std::span<const std::int32_t> counts, float deviation);
    // The same draw in the caller's kept room for the weights, so a draw per cast allocates nothing.
    static std::int32_t SelectNextAbility(std::span<const std::int32_t> counts, float deviation,
                                          std::vector<float>& weights);

    // Among the first maxRarityIndex rarities; none (logged) when a list is shorter than that.
    static std::optional<std::int32_t> GetCardRarityDailyOffers(std::int32_t maxRarityIndex,
                                                                const std::vector<std::int32_t>& counters,
                                                                const std::vector<float>& weights, float sigma);
    // Items passed over more often are likelier; the fictitious values are not used. 0 for no items.
    static std::int32_t GetIndexDailyOffers(const std::vector<DataContainers::DailyOfferData>& items,
                                            const std::vector<float>& fictitious, float sigma);

    // Timed-pool draws: candidates that waited in the pool's queue longer than average are likelier.
    // Index into the skins, a legendary skin a quarter of the weight of any other; 0 for no skins.
    static std::int32_t GetCustomizationOfferItemIndex(
        const std::vector<std::shared_ptr<DataContainers::Customization::SkinServerData>>& skins,
        DataContainers::TimedPoolData& pool, const DateTime& now, float sigma);
    // Null for no quests.
    static std::shared_ptr<DataContainers::DailyQuestServerData>
    GetRandomDailyQuest(const std::vector<std::shared_ptr<DataContainers::DailyQuestServerData>>& quests,
                        DataContainers::TimedPoolData& pool, float sigma, const DateTime& now);
    // The rerolled difficulty when given, without drawing; null for no difficulties.
    static std::shared_ptr<DataContainers::DailyQuestDifficultyServerData> GetRandomDailyQuestDifficulty(
        const std::vector<std::shared_ptr<DataContainers::DailyQuestDifficultyServerData>>& difficulties,
        DataContainers::TimedPoolData& pool, float sigma, const DateTime& now,
        std::shared_ptr<DataContainers::DailyQuestDifficultyServerData> rerolled);
    // Excluded ids weigh 0, and so does every "card" reward once an excluded id is one; null for no rewards.
    static std::shared_ptr<DataContainers::DailyQuestRewardServerData>
    GetRandomDailyQuestReward(const std::vector<std::shared_ptr<DataContainers::DailyQuestRewardServerData>>& rewards,
                              const std::vector<std::string>& excluded, DataContainers::TimedPoolData& pool,
                              float sigma, const DateTime& now);
    // Excluded ids weigh 0; null for no gifts.
    static std::shared_ptr<DataContainers::DailyQuestGiftServerData>
    GetRandomDailyGift(const std::vector<std::shared_ptr<DataContainers::DailyQuestGiftServerData>>& gifts,
                       const std::vector<std::string>& excluded, DataContainers::TimedPoolData& pool, float sigma,
                       const DateTime& now);

    // One card of the rarity, the cards the player has collected least of likelier. Null when no candidate has
    // the rarity, or (logged) when the card balance is missing or does not cover the rarity.
    static std::shared_ptr<DataContainers::CardServerData>
    GetRandomCardReward(const std::vector<std::shared_ptr<DataContainers::CardServerData>>& candidates,
                        const DataContainers::ProfileData& record, DataContainers::CardRarity rarity);

    // Gems for `need` gold, interpolated over the three smallest packs and rounded up; at least 1, and 1 with
    // fewer than three packs.
    static std::int32_t GetGoldPrice(std::int32_t need, std::span<const std::int32_t> prices,
                                     std::span<const std::int32_t> amounts);
};

} // namespace VT::Requests
