#pragma once

// Adding the backend's special offers to the profile and buying a special offer cell.

#include "data/profile/DailyOfferData.h"
#include "data/profile/StoreBundleData.h"
#include "engine/reflect/Reflect.h"
#include "profile/operations/AUpdateProfileOperation.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace VT::Models {
class DailyOfferModel;
class ISpecialOfferBalanceModel;
class SpecialOfferModel;
} // namespace VT::Models

namespace VT::Requests {

// Adds the personal offer of a definition, once per offer id unless forced; an offer of the same definition
// already held is not added again.
class PlayerAddSpecialOffer : public AUpdateProfileOperation {
public:
    std::string SpecialOfferId;
    std::shared_ptr<Models::ISpecialOfferBalanceModel> SpecialOfferBalanceModel;
    // The offer ends its duration from now rather than at the definition's end.
    bool FromNow = false;
    bool ForceAdd = false;
    // The offer just added, as the profile model holds it.
    std::function<void(std::shared_ptr<Models::SpecialOfferModel>)> OnSuccessAction;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);

    std::optional<DataContainers::SpecialOfferData> _added;
};

// Adds the offers of every definition, each ending its duration from now; one used or held definition makes
// the whole list fail.
class PlayerAddSpecialOfferList : public AUpdateProfileOperation {
public:
    std::vector<std::shared_ptr<Models::ISpecialOfferBalanceModel>> SpecialOfferList;
    bool ForceAdd = false;
    std::function<void()> OnSuccessAction;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
};

// Runs the item purchases, then takes one purchase from the first cell with the id.
class PlayerBuySpecialOffer : public AUpdateProfileOperation {
public:
    std::string SpecialOfferCellId;
    std::vector<std::shared_ptr<AUpdateProfileOperation>> ItemBuyRequests;
    std::function<void()> OnComplete;

    std::optional<std::vector<std::string>> Fields() const override { return {{"SpecialOffers"}}; }
    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    Engine::Task<> Run(DataContainers::ProfileData& rod, UpdateComplete onComplete);
};

// The daily offer generator's steps that the tutorial's layout reuses; they come with the daily offers.
class IDailyOfferGenerator {
public:
    using Offers = DataContainers::NullableList<DataContainers::DailyOfferData>;

    virtual ~IDailyOfferGenerator() = default;
    // Refreshes the offer list from the (item id, count) pairs.
    virtual void UpgradeDailyOfferItems(Offers& offers, const std::vector<std::pair<std::string, std::int32_t>>& items,
                                        DataContainers::DailyOfferType type, std::int32_t leagueGlobalStageId,
                                        std::int32_t leagueNumber) = 0;
    // Raises UnselectCount of each offer of the list that the current list lacks.
    virtual void SetDailyOffersUnselectCount(const Offers& current, Offers& offers) = 0;
    // The current list in display order.
    virtual void Sort(Offers& current) = 0;
};

// Lays out the daily offers the tutorial's shop step shows. Without a daily offer generator it fails, logged.
class TutorialDailyOfferGetRequest : public AUpdateProfileOperation {
    VT_REFLECTABLE(TutorialDailyOfferGetRequest);

public:
    static constexpr DataContainers::StoreBundleType GIFT_TYPE = DataContainers::StoreBundleType::Chest;

    // Soft-reset state.
    static void SetGenerator(IDailyOfferGenerator* generator);

    std::function<void(const std::vector<std::shared_ptr<Models::DailyOfferModel>>&)> OnSuccess;

    std::optional<Engine::Task<>> UpdateProfile(DataContainers::ProfileData& rod, UpdateComplete onComplete) override;
    void OnOperationComplete(bool success) override;

private:
    static IDailyOfferGenerator* _generator;
};

} // namespace VT::Requests
