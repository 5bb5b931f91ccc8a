/*
 * Turns balance records and player state into rating changes, weighted picks and a gem price for
 * gold. The weighted picks share one path: a candidate's distance from a mean, divided by a
 * spread, becomes the exponent of a power of ten, the weights are divided by their sum, and
 * Distributions draws an index from the result. A candidate that takes no part in a timed-pool
 * draw weighs 0 and keeps its place, so the drawn index still fits the caller's list. Rating
 * changes run through RoundDelta, which turns an unusable result into an empty optional, and are
 * then held at the master-league bottom.
 */
#include "profile/operations/Formulas.h"

#include "core/util/Distributions.h"
#include "core/util/KLogger.h"
#include "data/meta/BattleRewardData.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/SkinServerData.h"
#include "data/records/CardUpgradeServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "profile/operations/CardRequestUtils.h"
#include "profile/operations/TimedPoolRequestUtils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>
#include <utility>

namespace VT::Requests {

namespace {

// Ratings enter the formulas as single precision, through double as the backend's numbers do.
float RatingToFloat(std::uint64_t rating) {
    // A float holds integers exactly up to 2^24 = 16777216; above that the value is rounded.
    // Casting straight to float can round differently in the last bit from going through double,
    // so both casts matter to the result.
    return static_cast<float>(static_cast<double>(rating));
}

// Overflows to infinity for exponents above about 38.5. A ratio of two such results is then not a
// number, which RoundDelta rejects for the rating changes.
float Power10(float exponent) {
    return std::pow(10.0F, exponent);
}

// Nearest integer, halves to the even neighbour; a non-finite or out-of-range value is a data fault.
std::optional<std::int32_t> RoundDelta(float value, const char* caller) {
    // nearbyint follows the current rounding mode, by default ties to even: 2.5 gives 2, 3.5 gives
    // 4 and -2.5 gives -2. std::round would give 3, 4 and -3.
    const float rounded = std::nearbyint(value);
    // The two bounds differ on purpose. The minimum, -2^31, is exact as a float and is allowed,
    // while the maximum, 2^31 - 1, becomes 2^31 as a float, one past what the cast below can hold,
    // so equality is refused.
    if (!std::isfinite(rounded) || rounded < static_cast<float>(std::numeric_limits<std::int32_t>::min()) ||
        rounded >= static_cast<float>(std::numeric_limits<std::int32_t>::max())) {
        KLogger::LogErrorFormat("[Formulas] {0}: the rating change {1} is not a number of points", caller, value);
        return std::nullopt;
    }
    return static_cast<std::int32_t>(rounded);
}

// The floor compares in 32 bits as the backend does; the sum wraps instead of overflowing.
std::int32_t AddAs32(std::int32_t rating, std::int32_t delta) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(rating) + delta);
}

void LogOutOfRange(const char* caller, const std::string& what) {
    KLogger::LogErrorFormat("[Formulas] {0}: index out of range: {1}", caller, what);
}

// LogOutOfRange's entry for a place beyond the points, composed on the stack: a match with more places than the
// rating data scores reaches it on every death of a player placed past them, within the server's tick.
void LogPlaceOutOfRange(std::int32_t place, std::size_t points) {
    // Room for the widest place and count (the text is 110 characters at most).
    std::array<char, 128> text{};
    // The text is composed without a heap allocation. snprintf returns the length the full text
    // needs, so using it as the view's length relies on the text fitting the array; lengthening
    // the message means checking the array size again.
    const int length = std::snprintf(text.data(), text.size(),
                                     "[Formulas] CalculateRateChange: index out of range: place %d of %zu points per "
                                     "place",
                                     place, points);
    KLogger::LogError(std::string_view(text.data(), static_cast<std::size_t>(length)));
}

// Divides every weight by their sum, in place; a zero sum leaves not-a-number probabilities, which draw index 0.
template <class Sum> void NormaliseInPlace(std::vector<float>& weights) {
    // Sum picks the precision of the running total and of the division; the stored probabilities
    // are floats either way.
    Sum sum = 0;
    for (float weight : weights) {
        sum += weight;
    }
    for (float& weight : weights) {
        weight = sum != 0 ? static_cast<float>(weight / sum) : std::numeric_limits<float>::quiet_NaN();
    }
}

// Works on a copy, so the caller's weights stay as they were. SelectNextAbility calls
// NormaliseInPlace directly to avoid this allocation.
template <class Sum> std::vector<float> Normalise(const std::vector<float>& weights) {
    std::vector<float> probabilities = weights;
    NormaliseInPlace<Sum>(probabilities);
    return probabilities;
}

// The weights need not add up to 1: {10, 30} becomes {0.25, 0.75} before the draw. The result is
// used as an index into the list the weights were built from, so both must have the same order and
// length.
template <class Sum = float> std::int32_t Draw(const std::vector<float>& weights) {
    const std::vector<float> probabilities = Normalise<Sum>(weights);
    return Distributions::StatisticalDistribution_RandomIndex(probabilities);
}

// The weight of a timed-pool candidate: base / 10^((average days - its days) / sigma).
float PoolWeight(float base, DataContainers::TimedPoolData& pool, const std::string& id, float average, float sigma,
                 const DateTime& now) {
    // With an average of 3 days and a sigma of 2, a candidate that waited 5 days gets exponent (3
    // - 5) / 2 = -1 and so ten times its base. One that waited 1 day gets a tenth of it, and one
    // at the average gets the base itself.
    const float days = TimedPoolRequestUtils::GetDayInQueue(pool, id, now);
    return base / Power10((average - days) / sigma);
}

// The shared draw for quests, difficulties, rewards and gifts. The callers differ in the base
// function, which gives a record's weight before waiting time is applied; a base of 0 stays 0
// however long the record has waited, which is how exclusion works.
template <class R, class Base>
std::shared_ptr<R> DrawFromPool(const std::vector<std::shared_ptr<R>>& records, DataContainers::TimedPoolData& pool,
                                float sigma, const DateTime& now, Base base) {
    if (records.empty()) {
        return nullptr;
    }
    // The average is asked of the pool, not worked out from the records passed in, so narrowing
    // the list of candidates does not change the arguments of this call.
    const float average = TimedPoolRequestUtils::GetAverageDayInQueue(pool, now);
    std::vector<float> weights;
    weights.reserve(records.size());
    for (const auto& record : records) {
        // A null record weighs 0 instead of being skipped; skipping it would shift the later
        // weights and make the drawn index point at the wrong record.
        weights.push_back(record ? PoolWeight(base(*record), pool, record->Id, average, sigma, now) : 0.0F);
    }
    return records[static_cast<std::size_t>(Draw(weights))];
}

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Gives null both for a missing list and for an index past its end, so the caller needs one check.
// The pointer leads into the list itself and lasts only while the list lives unchanged.
const float* At(const DataContainers::NullableList<float>& list, std::size_t index) {
    return list && index < list->size() ? &(*list)[index] : nullptr;
}

} // namespace

std::optional<std::int32_t> Formulas::CalculateRateChange(std::uint64_t rating, std::int32_t place,
                                                          std::span<const std::uint64_t> ratings) {
    auto data = MetaRegistryData::RatingServerData();
    if (!data) {
        KLogger::LogError("[Formulas] CalculateRateChange: there is no rating data");
        return std::nullopt;
    }
    if (!data->RatingRangeList || data->RatingRangeList->empty()) {
        LogOutOfRange("CalculateRateChange", "the rating data has no rating ranges");
        return std::nullopt;
    }
    // A missing points list counts as zero places, so any place is then refused below and the
    // indexing further down stays in range.
    const std::size_t points = data->Points ? data->Points->size() : 0;
    if (place < 0 || static_cast<std::size_t>(place) >= points) {
        LogPlaceOutOfRange(place, points);
        return std::nullopt;
    }
    if (ratings.empty()) {
        LogOutOfRange("CalculateRateChange", "no ratings of the field");
        return std::nullopt;
    }
    const float k = data->GetCoefficient(rating, place);
    const float p = (*data->Points)[static_cast<std::size_t>(place)];
    float strength = 0;
    // The field is summed as given and the player's own rating is not added, so the expected share
    // is a true fraction only when the caller includes that rating. For two equal ratings the
    // share is 0.5; with k = 30 and 1 point for the place, the change is 30 * (1 - 0.5) = 15.
    for (std::uint64_t other : ratings) {
        strength += Power10(RatingToFloat(other) / data->Sigma);
    }
    const float expected = Power10(RatingToFloat(rating) / data->Sigma) / strength;
    std::optional<std::int32_t> delta = RoundDelta(k * (p - expected), "CalculateRateChange");
    if (!delta) {
        return std::nullopt;
    }
    const auto bottom = static_cast<std::int32_t>(data->MasterLeagueBottom);
    const auto own = static_cast<std::int32_t>(rating);
    // With a bottom of 1000, a player at 1010 losing 25 would land on 985, so the change is cut to
    // -10. A player already below the bottom is not held and takes the full loss.
    if (rating >= data->MasterLeagueBottom && AddAs32(own, *delta) < bottom) {
        delta = bottom - own;
    }
    return delta;
}

float Formulas::CalculateTeamStrength(std::span<const std::uint64_t> ratings, std::uint64_t sigma) {
    const float spread = RatingToFloat(sigma);
    double sum = 0;
    for (std::uint64_t rating : ratings) {
        // Each term is rounded to float before it joins the double sum, and the total is narrowed
        // once at the end. Changing either precision can move a rating change that lies close to a
        // half.
        sum += Power10(RatingToFloat(rating) / spread);
    }
    return static_cast<float>(sum);
}

std::optional<std::int32_t> Formulas::CalculateTeamRatingDelta(bool winner, std::uint64_t rating,
                                                               std::span<const std::uint64_t> team,
                                                               std::span<const std::uint64_t> enemies) {
    auto data = MetaRegistryData::TeamRatingServerData();
    if (!data) {
        KLogger::LogError("[Formulas] CalculateTeamRatingDelta: there is no team rating data");
        return std::nullopt;
    }
    // Only the table for this outcome has to exist: a win can be rated while the lose table is
    // empty, and the other way round.
    const auto& table = winner ? data->WinCoefficients : data->LoseCoefficients;
    if (!table || table->empty()) {
        LogOutOfRange("CalculateTeamRatingDelta",
                      std::string("the team rating data has no ") + (winner ? "win" : "lose") + " coefficients");
        return std::nullopt;
    }
    const float k = data->GetCoefficient(rating, winner);
    std::vector<std::uint64_t> everyone(team.begin(), team.end());
    everyone.insert(everyone.end(), enemies.begin(), enemies.end());
    // The share is of the whole team, so teammates get the same expected value and can differ only
    // through k and the floor. Two equally strong teams expect 0.5 each; with k = 20 the winner
    // gains 10 and the loser drops 10. With both teams empty this is 0 / 0, which RoundDelta turns
    // into no result.
    const float expected = CalculateTeamStrength(team, data->Sigma()) / CalculateTeamStrength(everyone, data->Sigma());
    const float won = winner ? 1.0F : 0.0F;
    std::optional<std::int32_t> delta = RoundDelta(k * (won - expected), "CalculateTeamRatingDelta");
    if (!delta) {
        return std::nullopt;
    }
    const auto bottom = static_cast<std::int32_t>(data->MasterLeagueBottom);
    const auto own = static_cast<std::int32_t>(rating);
    // Strictly above, unlike CalculateRateChange: with a bottom of 1000, a player at 1001 losing
    // 10 stops at 1000, while a player at exactly 1000 takes the full loss.
    if (rating > data->MasterLeagueBottom && AddAs32(own, *delta) < bottom) {
        delta = bottom - own;
    }
    return delta;
}

std::int32_t Formulas::SelectNextAbility(std::span<const std::int32_t> counts, float deviation) {
    std::vector<float> weights;
    return SelectNextAbility(counts, deviation, weights);
}

std::int32_t Formulas::SelectNextAbility(std::span<const std::int32_t> counts, float deviation,
                                         std::vector<float>& weights) {
    float sum = 0;
    int taking = 0;
    for (std::int32_t count : counts) {
        if (count != -1) {
            sum += static_cast<float>(count);
            ++taking;
        }
    }
    // Returning here keeps the mean below from dividing by zero. The caller's weights are left
    // untouched in this case.
    if (taking == 0) {
        return 0;
    }
    const float mean = sum / static_cast<float>(taking);
    // clear keeps the vector's capacity, so a caller that passes the same vector again reuses its
    // room. After the call the vector holds the normalised probabilities, not the raw weights.
    weights.clear();
    for (std::int32_t count : counts) {
        // Counts {4, 2, -1} have a mean of 3, as -1 is left out. With a deviation of 1 the weights
        // are 10, 0.1 and 0, so the first card is drawn about 99 times in 100. The 0 keeps the
        // index in step with counts.
        weights.push_back(count == -1 ? 0.0F : 1.0F / Power10((mean - static_cast<float>(count)) / deviation));
    }
    NormaliseInPlace<float>(weights);
    return Distributions::StatisticalDistribution_RandomIndex(weights);
}

std::optional<std::int32_t> Formulas::GetCardRarityDailyOffers(std::int32_t maxRarityIndex,
                                                               const std::vector<std::int32_t>& counters,
                                                               const std::vector<float>& weights, float sigma) {
    // The negative test comes first because a negative number cast to size_t becomes huge. Lists
    // longer than maxRarityIndex are accepted and the extra entries ignored, in the mean as well.
    if (maxRarityIndex < 0 || counters.size() < static_cast<std::size_t>(maxRarityIndex) ||
        weights.size() < static_cast<std::size_t>(maxRarityIndex)) {
        LogOutOfRange("GetCardRarityDailyOffers", std::to_string(maxRarityIndex) + " rarities, " +
                                                      std::to_string(counters.size()) + " counters, " +
                                                      std::to_string(weights.size()) + " weights");
        return std::nullopt;
    }
    const auto n = static_cast<std::size_t>(maxRarityIndex);
    float sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sum += static_cast<float>(counters[i]);
    }
    const float mean = sum / static_cast<float>(n);
    std::vector<float> a;
    a.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // A counter above the mean raises the weight, one below lowers it. Counters 3 and 1 with
        // sigma 1 give factors 10 and 0.1, each then multiplied by the rarity's own weight.
        a.push_back(Power10((static_cast<float>(counters[i]) - mean) / sigma) * weights[i]);
    }
    return Draw(a);
}

std::int32_t Formulas::GetIndexDailyOffers(const std::vector<DataContainers::DailyOfferData>& items,
                                           const std::vector<float>& /*fictitious*/, float sigma) {
    if (items.empty()) {
        return 0;
    }
    float sum = 0;
    for (const auto& item : items) {
        sum += static_cast<float>(item.UnselectCount);
    }
    const float mean = sum / static_cast<float>(items.size());
    std::vector<float> a;
    a.reserve(items.size());
    for (const auto& item : items) {
        // The same rule as for the rarities, without a base weight: unselect counts 0 and 2 with
        // sigma 1 give weights 0.1 and 10.
        a.push_back(Power10((static_cast<float>(item.UnselectCount) - mean) / sigma));
    }
    return Draw(a);
}

std::int32_t Formulas::GetCustomizationOfferItemIndex(
    const std::vector<std::shared_ptr<DataContainers::Customization::SkinServerData>>& skins,
    DataContainers::TimedPoolData& pool, const DateTime& now, float sigma) {
    if (skins.empty()) {
        return 0;
    }
    const float average = TimedPoolRequestUtils::GetAverageDayInQueue(pool, now);
    std::vector<float> weights;
    weights.reserve(skins.size());
    for (const auto& skin : skins) {
        if (!skin) {
            // The place of a null skin is kept, since the result is an index into the list as
            // passed.
            weights.push_back(0);
            continue;
        }
        const float base = skin->Rarity == DataContainers::Customization::SkinRarity::Legendary ? 0.25F : 1.0F;
        weights.push_back(PoolWeight(base, pool, skin->Id, average, sigma, now));
    }
    // Normalised with a double sum, unlike the other draws, which add up in float.
    return Draw<double>(weights);
}

std::shared_ptr<DataContainers::DailyQuestServerData>
Formulas::GetRandomDailyQuest(const std::vector<std::shared_ptr<DataContainers::DailyQuestServerData>>& quests,
                              DataContainers::TimedPoolData& pool, float sigma, const DateTime& now) {
    return DrawFromPool(quests, pool, sigma, now,
                        [](const DataContainers::DailyQuestServerData& quest) { return quest.Weight; });
}

std::shared_ptr<DataContainers::DailyQuestDifficultyServerData> Formulas::GetRandomDailyQuestDifficulty(
    const std::vector<std::shared_ptr<DataContainers::DailyQuestDifficultyServerData>>& difficulties,
    DataContainers::TimedPoolData& pool, float sigma, const DateTime& now,
    std::shared_ptr<DataContainers::DailyQuestDifficultyServerData> rerolled) {
    // This comes before the list is looked at, so a rerolled difficulty is returned even when
    // there are no difficulties.
    if (rerolled) {
        return rerolled;
    }
    return DrawFromPool(
        difficulties, pool, sigma, now,
        [](const DataContainers::DailyQuestDifficultyServerData& difficulty) { return difficulty.Weight; });
}

std::shared_ptr<DataContainers::DailyQuestRewardServerData> Formulas::GetRandomDailyQuestReward(
    const std::vector<std::shared_ptr<DataContainers::DailyQuestRewardServerData>>& rewards,
    const std::vector<std::string>& excluded, DataContainers::TimedPoolData& pool, float sigma, const DateTime& now) {
    // A case-sensitive search for the text anywhere in the id. With "card_a" excluded, a reward
    // "card_b" weighs 0 too, although its own id is not in the list.
    const bool cardExcluded = std::any_of(excluded.begin(), excluded.end(),
                                          [](const std::string& id) { return id.find("card") != std::string::npos; });
    return DrawFromPool(rewards, pool, sigma, now, [&](const DataContainers::DailyQuestRewardServerData& reward) {
        if (Contains(excluded, reward.Id)) {
            return 0.0F;
        }
        if (cardExcluded && reward.Id.find("card") != std::string::npos) {
            return 0.0F;
        }
        return reward.Weight;
    });
}

std::shared_ptr<DataContainers::DailyQuestGiftServerData>
Formulas::GetRandomDailyGift(const std::vector<std::shared_ptr<DataContainers::DailyQuestGiftServerData>>& gifts,
                             const std::vector<std::string>& excluded, DataContainers::TimedPoolData& pool, float sigma,
                             const DateTime& now) {
    return DrawFromPool(gifts, pool, sigma, now, [&](const DataContainers::DailyQuestGiftServerData& gift) {
        return Contains(excluded, gift.Id) ? 0.0F : gift.Weight;
    });
}

std::shared_ptr<DataContainers::CardServerData>
Formulas::GetRandomCardReward(const std::vector<std::shared_ptr<DataContainers::CardServerData>>& candidates,
                              const DataContainers::ProfileData& record, DataContainers::CardRarity rarity) {
    std::vector<std::shared_ptr<DataContainers::CardServerData>> cards;
    for (const auto& card : candidates) {
        if (card && card->Rarity() == rarity) {
            cards.push_back(card);
        }
    }
    // Checked before the balance is read, so a rarity without candidates returns null without a
    // log entry.
    if (cards.empty()) {
        return nullptr;
    }
    auto upgrades = RecordsRegistryData::CardUpgradeBalance();
    auto chests = MetaRegistryData::ChestControllerData();
    if (!upgrades || !chests) {
        KLogger::LogError("[Formulas] GetRandomCardReward: there is no card upgrade or chest balance");
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(rarity);
    const float* omega = At(chests->Omega, index);
    const float* fake = At(chests->FakeCardCount, index);
    const float* fakeNotFound = At(chests->FakeNotFoundCardCount, index);
    if (!omega || !fake || !fakeNotFound) {
        LogOutOfRange("GetRandomCardReward", "the chest balance does not cover rarity " + std::to_string(index));
        return nullptr;
    }
    std::vector<float> values;
    values.reserve(cards.size());
    float held = 0;
    int holding = 0;
    for (const auto& card : cards) {
        // A card's value joins the duplicates figure for its current level to the count the player
        // has now, so copies already spent on upgrades can still weigh in the comparison.
        const float value = static_cast<float>(
            upgrades->GetCardDublicatesCount(rarity, CardRequestUtils::GetCardLevel(record, card->Id)) +
            CardRequestUtils::GetCardCount(record, card->Id));
        values.push_back(value);
        if (value > 0) {
            held += value;
            ++holding;
        }
    }
    // The mean covers only cards with a positive value. When there are none it is not a number, as
    // are the weights built from it, and the draw falls to index 0, the first card of the rarity.
    const float mean = holding > 0 ? held / static_cast<float>(holding) : std::numeric_limits<float>::quiet_NaN();
    std::vector<float> weights;
    weights.reserve(cards.size());
    for (float value : values) {
        if (value == 0) {
            // Both branches replace the value by a fixed distance from the mean, so the weight no
            // longer depends on how far below it the card was. Values 0, 2 and 10 have a mean of
            // 6; with omega 4, fake 4 and fakeNotFound 2 the weights are about 0.32, 10 and 0.1.
            value = mean + *fakeNotFound;
        } else if (value < mean) {
            value = mean - *fake;
        }
        weights.push_back(Power10((mean - value) / *omega));
    }
    return cards[static_cast<std::size_t>(Draw(weights))];
}

std::int32_t Formulas::GetGoldPrice(std::int32_t need, std::span<const std::int32_t> prices,
                                    std::span<const std::int32_t> amounts) {
    if (prices.size() < amounts.size()) {
        KLogger::LogErrorFormat("[Formulas] GetGoldPrice: {0} prices for {1} gold packs; the packs without a "
                                "price take no part",
                                prices.size(), amounts.size());
    }
    // Sorted by amount; packs of equal amounts end up in reverse input order.
    std::vector<std::pair<std::int32_t, std::int32_t>> packs;
    // Counting down with the test before the decrement suits an unsigned index: it visits the last
    // pack down to 0 and runs no step for empty lists.
    for (std::size_t i = std::min(prices.size(), amounts.size()); i-- > 0;) {
        packs.emplace_back(amounts[i], prices[i]);
    }
    std::stable_sort(packs.begin(), packs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (packs.size() < 3) {
        return 1;
    }
    const auto c0 = static_cast<float>(packs[0].first);
    const auto p0 = static_cast<float>(packs[0].second);
    const auto c1 = static_cast<float>(packs[1].first);
    const auto p1 = static_cast<float>(packs[1].second);
    const auto c2 = static_cast<float>(packs[2].first);
    const auto p2 = static_cast<float>(packs[2].second);
    const auto gold = static_cast<float>(need);
    // Linear between two neighbouring packs. The branches below reach it only with gold above
    // `from` and at most `to`, so the divisor is positive even when two packs have equal amounts.
    const auto between = [gold](float from, float to, float priceFrom, float priceTo) {
        const float t = std::clamp((gold - from) / (to - from), 0.0F, 1.0F);
        return priceFrom + (priceTo - priceFrom) * t;
    };
    float price = 0;
    // Outside the packs the price follows the nearest pack's rate. For packs of 100, 500 and 1000
    // gold at 10, 40 and 70 gems, 50 gold costs 5, 300 costs 25 (halfway from 10 to 40), and 2000
    // costs 140. Packs after the third are not used.
    if (gold <= c0) {
        price = gold * p0 / c0;
    } else if (gold <= c1) {
        price = between(c0, c1, p0, p1);
    } else if (gold <= c2) {
        price = between(c1, c2, p1, p2);
    } else {
        price = gold * p2 / c2;
    }
    price = std::ceil(price);
    if (!std::isfinite(price)) {
        KLogger::LogErrorFormat("[Formulas] GetGoldPrice: the gold packs give no price for {0} gold", need);
        return 1;
    }
    // Caps the price before the cast, since converting a float beyond the int32 range is undefined
    // behaviour.
    if (price >= static_cast<float>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    const auto gems = static_cast<std::int32_t>(price);
    return gems <= 0 ? 1 : gems;
}

} // namespace VT::Requests
