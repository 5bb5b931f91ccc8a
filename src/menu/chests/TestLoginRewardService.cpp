/*
 * Makes up a login reward calendar from registry records and accepts every claim without recording
 * it. GetRewardsStatus gathers candidates of five kinds through Draw, mixes them, cuts them to the
 * calendar's length and gives each an amount and a state. One generator feeds every draw in turn,
 * so adding or reordering draws changes the calendar a given seed yields.
 */
#include "menu/chests/TestLoginRewardService.h"

#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/SkinServerData.h"
#include "data/profile/AvatarServerData.h"
#include "data/records/CardServerData.h"
#include "data/registry/Identified.h"
#include "data/registry/RegistryData.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <utility>

namespace VT::MainMenu::LoginRewards {

namespace {

// Up to `count` of the records that pass, in random order.
template <class T, class Pass>
void Draw(std::vector<std::shared_ptr<Identified>>& into, std::size_t count, std::mt19937& random, Pass pass) {
    std::vector<std::shared_ptr<T>> passing;
    for (auto& record : RegistryData::GetDataList<T>()) {
        if (pass(*record)) {
            passing.push_back(std::move(record));
        }
    }
    std::shuffle(passing.begin(), passing.end(), random);
    // The smaller of the two sizes is needed because growing the vector would append null records:
    // a count of 5 with 3 passing keeps 3. It also lets a caller pass the largest size_t to take
    // every record.
    passing.resize(std::min(count, passing.size()));
    into.insert(into.end(), passing.begin(), passing.end());
}

} // namespace

std::uint32_t TestLoginRewardService::CurrentMillisecond() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // Only the part within the second is kept, so the result runs from 0 to 999.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000);
}

std::shared_ptr<AsyncOperation<bool>> TestLoginRewardService::AcquireReward(std::shared_ptr<const ILoginRewardData>,
                                                                            std::int32_t,
                                                                            std::function<void(bool)> callback) {
    // The callback runs before the call returns, and the returned operation is null, so success is
    // reported through the callback alone.
    if (callback) {
        callback(true);
    }
    return nullptr;
}

std::vector<Services::ILoginRewardService::RewardStatus> TestLoginRewardService::GetRewardsStatus() const {
    std::mt19937 random(_seed ? _seed() : CurrentMillisecond());
    std::vector<std::shared_ptr<Identified>> candidates;
    const std::size_t all = static_cast<std::size_t>(-1);
    Draw<DataContainers::CardServerData>(candidates, DrawnPerKind, random, [](const DataContainers::CardServerData& c) {
        return !c.Hide() && !c.IsComingSoon() && !c.IsEmptyCard() && !c.IsTutorialCard();
    });
    Draw<DataContainers::ChestServerData>(candidates, all, random, [](const auto&) { return true; });
    Draw<DataContainers::CurrencyServerData>(candidates, all, random, [](const DataContainers::CurrencyServerData& c) {
        return c.PriceType == DataContainers::PriceType::Gem || c.PriceType == DataContainers::PriceType::Gold;
    });
    Draw<DataContainers::Customization::SkinServerData>(candidates, DrawnPerKind, random,
                                                        [](const DataContainers::Customization::SkinServerData& s) {
                                                            return !s.Hide && !s.Limited && !s.IsBaseSkin();
                                                        });
    Draw<DataContainers::AvatarServerData>(candidates, DrawnPerKind, random, [](const auto&) { return true; });
    // The candidates still stand grouped by kind, cards first. Without this second shuffle the cut
    // below would favour the kinds drawn earliest.
    std::shuffle(candidates.begin(), candidates.end(), random);
    // Too few candidates give a shorter calendar instead of empty days.
    candidates.resize(std::min(Days, candidates.size()));

    std::uniform_int_distribution<std::int32_t> amounts(1, 10);
    // Index of the day open for claiming. With 2, days 0 and 1 are Acquired, day 2 is Unlocked and
    // later ones are Locked; with 0, nothing is Acquired yet.
    const auto claimed = static_cast<std::size_t>(std::uniform_int_distribution<int>(0, Days - 1)(random));
    std::vector<RewardStatus> days;
    for (std::size_t day = 0; day < candidates.size(); ++day) {
        auto reward = std::make_shared<DataContainers::LoginReward::LoginRewardData>();
        reward->Id = candidates[day]->Id;
        reward->Amount = amounts(random);
        const LoginRewardState state = day < claimed    ? LoginRewardState::Acquired
                                       : day == claimed ? LoginRewardState::Unlocked
                                                        : LoginRewardState::Locked;
        days.emplace_back(std::move(reward), state);
    }
    return days;
}

} // namespace VT::MainMenu::LoginRewards
