#pragma once

// The store's daily offers: a row of cards that changes once a day, growing with the highest league, with a
// gift bundle in front on gift days and a special gift last on special days. Items passed over and rarities
// not shown for long are likelier next time.

#include "core/util/DateTime.h"
#include "data/profile/DailyOfferData.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/OfferOperations.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::Models {
class DailyOfferModel;
}

namespace VT::Requests {

class DailyOfferGetRequest : public AUpdateProfileOperation {
public:
    static constexpr std::int32_t UNDEFINED_LEAGUE_STAGE_ID = -1;
    static constexpr std::int32_t UNDEFINED_LEAGUE_NUMBER = -1;
    static constexpr const char* SPECIAL_CARD = "CARD";

    using OffersCallback =
        std::function<void(const std::vector<std::shared_ptr<Models::DailyOfferModel>>& offers, std::int32_t start)>;
    OffersCallback OnSuccess;
    // After a league rise: only the slots the new league adds; fails when the row is already full.
    bool ByLeagueUp = false;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

    // At least 24 hours lie between the two times.
    static bool DayPassed(const DateTime& now, const DateTime& previous);
    // The gift day of the day's period, the same on every device for a player; -1 when an earlier period is
    // asked for or the frequency is 0. Marks the period used when the gift day is today.
    static std::int64_t GetRandomDay(std::int64_t day, std::int32_t frequency, std::int64_t& previousPeriod);
    // Makes the day's row (or the missing slots of it) and gives the first slot made.
    static std::int32_t GetDailyOfferForDay(std::int64_t day, DataContainers::ProfileData& rod);

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);

    std::int32_t _startBySlot = -1;
};

// Marks the first offer of the row with the item as bought; fails when the row has none.
class DailyOfferChangePurchasedRequest : public AUpdateProfileOperation {
public:
    std::string DailyOfferId;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// A developer's regeneration: the row of a given day (Card), or a gift or special offer forced into the
// current row. Always succeeds.
class DailyOfferTestRequest : public AUpdateProfileOperation {
public:
    std::int64_t DayIndex = 0;
    DataContainers::DailyOfferType DailyOfferType = DataContainers::DailyOfferType::Card;
    std::function<void(const std::vector<std::shared_ptr<Models::DailyOfferModel>>& offers)> OnSuccess;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;
};

// The time of the player's first verified purchase of the day, for the attribution sink.
class DPUTime : public AUpdateProfileOperation {
public:
    std::string Time;

    std::optional<std::vector<std::string>> Fields() const override { return {{"DPUTime"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
};

// The daily offers' own layout steps, lent to the tutorial's shop step (TutorialDailyOfferGetRequest).
class DailyOfferSteps final : public IDailyOfferGenerator {
public:
    void UpgradeDailyOfferItems(Offers& offers, const std::vector<std::pair<std::string, std::int32_t>>& items,
                                DataContainers::DailyOfferType type, std::int32_t leagueGlobalStageId,
                                std::int32_t leagueNumber) override;
    void SetDailyOffersUnselectCount(const Offers& current, Offers& offers) override;
    void Sort(Offers& current) override;

    // Hands the steps to the tutorial's request; a soft reset takes them away again.
    static void Install();
};

} // namespace VT::Requests
