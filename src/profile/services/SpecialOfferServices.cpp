/*
 * Fetches the shop's special offers from the backend, or answers at once where there is nothing to
 * ask. A backend list request is built from platform, country and language, and its records are
 * turned into models that go first to the received event, then to the callback, then to the
 * handle. An empty optional means failure, while an empty list means success without offers.
 */
#include "profile/services/SpecialOfferServices.h"

#include "backend/client/RequestManager.h"
#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "core/util/ParameterizedUrlBuilder.h"
#include "data/localization/Localization.h"
#include "data/profile/SpecialOfferBalanceData.h"

namespace VT::Services {

namespace {

// Completes the handle before returning it, so a caller sees the result without waiting. The
// callback comes first because the offers are moved into the handle afterwards.
std::shared_ptr<AsyncOperation<SpecialOfferResult>> Answer(const SpecialOffersCallback& callback, bool success,
                                                           SpecialOfferResult offers) {
    auto op = std::make_shared<AsyncOperation<SpecialOfferResult>>();
    if (callback) {
        callback(success, offers);
    }
    op->CompleteWithData(std::move(offers));
    return op;
}

} // namespace

// Static, so one setting applies to all instances and to requests built after it changes.
std::string SpecialOfferService::_platformName = "android";

void SpecialOfferService::SetPlatformName(std::string name) {
    _platformName = std::move(name);
}

const std::string& SpecialOfferService::PlatformName() {
    return _platformName;
}

std::shared_ptr<AsyncOperation<SpecialOfferResult>> SpecialOfferService::GetOffersList(const std::string& country,
                                                                                       SpecialOffersCallback callback) {
    // Without a request manager nothing can be sent, so the caller gets a failure before the call
    // returns.
    if (!_requestManager) {
        return Answer(callback, false, std::nullopt);
    }
    ParameterizedUrlBuilder url(SPECIAL_OFFER_GET);
    url.AddField("platform", _platformName)
        .AddField("country", country)
        .AddField("language", Localization::LanguageToShortLanguage(Localization::GetLanguage()));
    auto request = _requestManager->CreateRequest("GET", url.ToString(), {}, {}, true, false);
    auto op = std::make_shared<AsyncOperation<SpecialOfferResult>>();
    // Attached before the request is sent, so the answer finds its handler in place. The handler
    // shares ownership of the handle it completes.
    SetRequestCallback<std::vector<DataContainers::SpecialOfferBalanceData>>(
        *request, [this, op, callback = std::move(callback)](
                      bool success, const std::vector<DataContainers::SpecialOfferBalanceData>& received) {
            // Stays empty on failure, which keeps a failed request distinct from a successful one
            // that returned no records.
            SpecialOfferResult offers;
            if (success) {
                SpecialOfferList list;
                for (const auto& data : received) {
                    auto model = std::make_shared<Models::SpecialOfferBalanceModel>();
                    model->UpdateFrom(data);
                    list.push_back(std::move(model));
                }
                // The event has to come before the move below, which would leave it an emptied
                // list.
                OnOffersReceived.Invoke(list);
                offers = std::move(list);
            }
            if (callback) {
                callback(success, offers);
            }
            op->CompleteWithData(std::move(offers));
        });
    return _requestManager->SendRequest(request, op, false, true, false, std::string("SpecialOfferService"));
}

std::shared_ptr<AsyncOperation<SpecialOfferResult>>
SpecialOfferService::GetOffer(const std::string& /*country*/, const std::vector<std::string>& /*offerIds*/,
                              SpecialOffersCallback callback) {
    // The callback runs before this call returns, so a caller must be ready for the failure by
    // then.
    KLogger::LogError("[SpecialOfferService] GetOffer is not implemented: the backend has no single-offer request");
    return Answer(callback, false, std::nullopt);
}

std::shared_ptr<AsyncOperation<SpecialOfferResult>>
LocalSpecialOfferService::GetOffersList(const std::string& /*country*/, SpecialOffersCallback callback) {
    // An empty list rather than no list: callers see a success that holds nothing.
    return Answer(callback, true, SpecialOfferList{});
}

std::shared_ptr<AsyncOperation<SpecialOfferResult>>
LocalSpecialOfferService::GetOffer(const std::string& /*country*/, const std::vector<std::string>& /*offerIds*/,
                                   SpecialOffersCallback callback) {
    // No offer is known locally: every id looks up nothing.
    return Answer(callback, true, SpecialOfferList{});
}

// Registers factories without creating a service; each factory call makes a fresh instance.
void InstallSpecialOfferServiceFactories() {
    ServiceManager::SetServiceFactory(ServiceSlot::SpecialOffer,
                                      [] { return std::make_unique<SpecialOfferService>(); });
    ServiceManager::SetServiceFactory(ServiceSlot::LocalSpecialOffer,
                                      [] { return std::make_unique<LocalSpecialOfferService>(); });
}

} // namespace VT::Services
