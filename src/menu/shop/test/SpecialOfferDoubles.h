#pragma once

#include "data/profile/DailyOfferData.h"
#include "data/profile/StoreBundleData.h"
#include "menu/shop/special_offers/SpecialOfferModel.h"
#include "menu/shop/test/ShopDoubles.h"
#include "profile/model/OfferModels.h"
#include "profile/services/SpecialOfferServices.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT::Shop::Testing {

// An offer definition as the offer service gives it.
struct OfferDouble final : Models::ISpecialOfferBalanceModel {
    // Plain public fields back the getters, so a test can change a definition after building it.
    // The dates are fixed at the Unix epoch, which makes a definition's end differ from the end
    // given to `Hold` for the same id.
    std::string id;
    std::string title = "TITLE";
    std::string description = "DESCRIPTION";
    bool destroy = false;
    Models::SpecialOfferType type = Models::SpecialOfferType::Standard;
    std::vector<std::shared_ptr<DataContainers::IStoreBundleData>> bundles;

    const std::string& Id() const override { return id; }
    const std::string& TitleId() const override { return title; }
    const std::string& DescriptionId() const override { return description; }
    DateTime StartDate() const override { return DateTime::UnixEpoch(); }
    DateTime EndDate() const override { return DateTime::UnixEpoch(); }
    std::int32_t Duration() const override { return 60; }
    bool Destroy() const override { return destroy; }
    const std::vector<std::shared_ptr<DataContainers::IStoreBundleData>>& Bundles() const override { return bundles; }
    Models::SpecialOfferType Type() const override { return type; }
    void Type(Models::SpecialOfferType kind) override { type = kind; }
    void UpdateFrom(const DataContainers::ISpecialOfferBalanceData&) override {}
    DataContainers::SpecialOfferData CreateData(std::int32_t) const override { return {}; }
};

// Each bundle gets the same price and contents, so bundles of one offer differ only by id. Without
// `bundleIds` the offer has an empty bundle list.
inline std::shared_ptr<OfferDouble> Offer(const std::string& id, const std::vector<std::string>& bundleIds = {},
                                          Models::SpecialOfferType type = Models::SpecialOfferType::Standard,
                                          bool destroy = false) {
    auto offer = std::make_shared<OfferDouble>();
    offer->id = id;
    offer->type = type;
    offer->destroy = destroy;
    for (const std::string& bundle : bundleIds) {
        offer->bundles.push_back(WorldFixture::Bundle(bundle, DataContainers::PriceType::Gem, 10.0F, {{"gems", 1}}));
    }
    return offer;
}

// The offer service as the test answers it: each request waits until answered.
struct OfferServiceDouble final : Services::ISpecialOfferService {
    // One recorded call. `ids` stays empty for `GetOffersList`, which takes none.
    struct Request {
        std::string country;
        std::vector<std::string> ids;
        Services::SpecialOffersCallback callback;
    };
    std::vector<Request> known;
    std::vector<Request> lists;

    // Returns no operation object, so the result can reach the caller only through the stored
    // callback.
    std::shared_ptr<AsyncOperation<Services::SpecialOfferResult>>
    GetOffersList(const std::string& country, Services::SpecialOffersCallback callback) override {
        lists.push_back({country, {}, std::move(callback)});
        return nullptr;
    }
    std::shared_ptr<AsyncOperation<Services::SpecialOfferResult>>
    GetOffer(const std::string& country, const std::vector<std::string>& ids,
             Services::SpecialOffersCallback callback) override {
        known.push_back({country, ids, std::move(callback)});
        return nullptr;
    }
    // Leaves the request in its vector, so a test can answer an old request after a newer one was
    // made. An index past the end throws from `at`.
    static void Answer(std::vector<Request>& requests, std::size_t index, const Services::SpecialOfferResult& offers,
                       bool success = true) {
        // Copied out first because the callback may make a new request, and a `push_back` on the
        // same vector could move the element whose callback is still running.
        auto callback = requests.at(index).callback;
        callback(success, offers);
    }
};

// The profile's offers, and the offer operations answered by the test (or at once when `answerAtOnce`).
struct OfferPlayerDouble final : PlayerClientDataAdapter {
    // An engaged but empty list is a profile with no offers. After `reset()`, `SpecialOffers()`
    // gives null, a profile that has no list at all.
    std::optional<ModelList<Models::SpecialOfferModel>> offers = ModelList<Models::SpecialOfferModel>{};
    DataContainers::NullableList<std::string> used = std::vector<std::string>{};
    std::vector<std::vector<std::string>> removed;
    std::vector<std::function<void()>> removeAnswers;
    std::vector<std::string> added;
    std::vector<std::function<void()>> listAnswers;
    // One inner list per `ChangeSpecialOfferStatus` call, so a test can tell one call with two ids
    // from two calls.
    std::vector<std::vector<std::string>> seen;
    bool answerAtOnce = true;

    const ModelList<Models::SpecialOfferModel>* SpecialOffers() override { return offers ? &*offers : nullptr; }
    const DataContainers::NullableList<std::string>& UsedSpecialOffers() override { return used; }
    // Records the ids but leaves `offers` alone: an offer reported as removed is still held, and
    // is found again by the next refresh unless the test clears it.
    void RemoveSpecialOfferList(std::vector<std::string> ids, std::function<void()> onComplete) override {
        removed.push_back(ids);
        if (answerAtOnce) {
            onComplete();
        } else {
            removeAnswers.push_back(std::move(onComplete));
        }
    }
    // Notes the id and drops the completion callback, so code that waited for it would never go
    // on.
    void AddNewSpecialOffer(std::shared_ptr<Models::ISpecialOfferBalanceModel> offer,
                            std::function<void(std::shared_ptr<Models::SpecialOfferModel>)>) override {
        added.push_back(offer->Id());
    }
    // The offers themselves are not recorded here; `added` is filled by `AddNewSpecialOffer`
    // alone.
    void AddNewSpecialOfferList(std::vector<std::shared_ptr<Models::ISpecialOfferBalanceModel>>,
                                std::function<void()> onSuccess) override {
        if (answerAtOnce) {
            onSuccess();
        } else {
            listAnswers.push_back(std::move(onSuccess));
        }
    }
    void ChangeSpecialOfferStatus(std::vector<std::string> ids) override { seen.push_back(std::move(ids)); }

    // A held offer ending at `end`, with one cell per (bundle, purchases left).
    std::shared_ptr<Models::SpecialOfferModel> Hold(const std::string& id, DateTime end,
                                                    const std::vector<std::pair<std::string, int>>& cells = {},
                                                    bool isNew = false) {
        DataContainers::SpecialOfferData data;
        data.Id = id;
        // Starts as an engaged empty list, so an offer held without cells has zero cells rather
        // than a null list.
        data.CellData = std::vector<DataContainers::SpecialOfferCellData>{};
        for (const auto& [bundle, left] : cells) {
            DataContainers::SpecialOfferCellData cell;
            cell.Id = bundle;
            cell.PurchasesLeft = left;
            data.CellData->push_back(cell);
        }
        auto model = std::make_shared<Models::SpecialOfferModel>();
        model->UpdateFrom(data);
        // Set after `UpdateFrom`, so nothing taken from `data`, where neither value is filled in,
        // can replace them.
        model->EndDate = end;
        model->IsNew = isNew;
        // Needs `offers` to be engaged; do not call `Hold` after `offers.reset()`.
        offers->push_back(model);
        return model;
    }
};

// Time stands still until a test assigns `now`, which makes limits such as "ends exactly now"
// testable to the second.
struct FixedClock final : Shop::SpecialOffers::IOfferClock {
    DateTime now = DateTime(2026, 3, 10, 12, 0, 0, 0, DateTimeKind::Utc);
    bool initialized = true;
    bool IsInitialized() const override { return initialized; }
    DateTime Now() const override { return now; }
};

} // namespace VT::Shop::Testing
