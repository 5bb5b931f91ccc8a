#pragma once

// The sources of the shop's special offer definitions: the backend's offer list for the player's platform,
// country and language, and a local source that has none.

#include "backend/client/BackendServices.h"
#include "data/backend/AsyncOperation.h"
#include "engine/reflect/HandlerList.h"
#include "profile/model/SpecialOfferBalanceModel.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::Services {

using SpecialOfferList = std::vector<std::shared_ptr<Models::ISpecialOfferBalanceModel>>;
// None on failure.
using SpecialOfferResult = std::optional<SpecialOfferList>;
using SpecialOffersCallback = std::function<void(bool success, const SpecialOfferResult& offers)>;

class ISpecialOfferService {
public:
    virtual ~ISpecialOfferService() = default;
    virtual std::shared_ptr<AsyncOperation<SpecialOfferResult>> GetOffersList(const std::string& country,
                                                                              SpecialOffersCallback callback) = 0;
    virtual std::shared_ptr<AsyncOperation<SpecialOfferResult>>
    GetOffer(const std::string& country, const std::vector<std::string>& offerIds, SpecialOffersCallback callback) = 0;
};

// Fills the registry's special offer slot.
class SpecialOfferService : public VT::SpecialOfferService, public ISpecialOfferService {
public:
    static constexpr const char* SPECIAL_OFFER_GET = "/offer/v1";

    Engine::Event<void(const SpecialOfferList&)> OnOffersReceived;

    // The platform named in the query: the build's platform unless the application sets another.
    static void SetPlatformName(std::string name);
    static const std::string& PlatformName();

    // GET "/offer/v1?platform=&country=&language=" (values percent-encoded), with cookies, unsigned. On
    // success the offers are raised, then the callback and the handle get them; on failure they get none.
    std::shared_ptr<AsyncOperation<SpecialOfferResult>> GetOffersList(const std::string& country,
                                                                      SpecialOffersCallback callback) override;
    // The backend has no single-offer request: logged, the callback gets failure and the handle none.
    std::shared_ptr<AsyncOperation<SpecialOfferResult>> GetOffer(const std::string& country,
                                                                 const std::vector<std::string>& offerIds,
                                                                 SpecialOffersCallback callback) override;

private:
    static std::string _platformName;
};

// Fills the registry's local special offer slot: answers at once, before the call returns, with success
// and no offers; the handle completes with the same empty list.
class LocalSpecialOfferService : public VT::LocalSpecialOfferService, public ISpecialOfferService {
public:
    std::shared_ptr<AsyncOperation<SpecialOfferResult>> GetOffersList(const std::string& country,
                                                                      SpecialOffersCallback callback) override;
    std::shared_ptr<AsyncOperation<SpecialOfferResult>> GetOffer(const std::string& country,
                                                                 const std::vector<std::string>& offerIds,
                                                                 SpecialOffersCallback callback) override;
};

// Makes registries woken from now on create these services in their slots.
void InstallSpecialOfferServiceFactories();

} // namespace VT::Services
