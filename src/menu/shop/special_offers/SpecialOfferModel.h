#pragma once

// The special offers' model side: one refresh collects the player's offers (the profile's known ones and the
// service's new ones), puts their bundles into the store catalogue and hands the list on; the data handler
// pairs one offer's definition with its profile entry; the factory chain picks a panel by offer kind.

#include "core/util/DateTime.h"
#include "engine/core/MonoBehaviour.h"
#include "profile/model/SpecialOfferBalanceModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VT {
class IPlayerClientDataAdapter;
}
namespace VT::Models {
class SpecialOfferModel;
}
namespace VT::DataContainers {
class IStoreBundleData;
class IStoreBundleDataContainer;
} // namespace VT::DataContainers
namespace VT::Services {
class ISpecialOfferService;
}

namespace VT::Shop::SpecialOffers {

using OfferDefinition = std::shared_ptr<Models::ISpecialOfferBalanceModel>;
using OfferList = std::vector<OfferDefinition>;

// The server time as the offers read it.
class IOfferClock {
public:
    virtual ~IOfferClock() = default;
    virtual bool IsInitialized() const = 0;
    virtual DateTime Now() const = 0;
};

class ISpecialOfferManagerModel {
public:
    virtual ~ISpecialOfferManagerModel() = default;
    virtual void GetAvailableSpecialOfferList(std::function<void(const OfferList&)> callback) = 0;
    virtual bool ChangeOffersStatus() = 0;
};

class SpecialOfferManagerModel : public Engine::MonoBehaviour, public ISpecialOfferManagerModel {
public:
    using CountrySource = std::function<std::string()>;

    void Construct(Services::ISpecialOfferService& specialOfferService, CountrySource country,
                   DataContainers::IStoreBundleDataContainer& storeBundleDataContainer,
                   IPlayerClientDataAdapter& playerClientDataAdapter, const IOfferClock& serverTimeInformer);

    // Starts a refresh; a later refresh replaces it, and the answers of the replaced one are ignored.
    void GetAvailableSpecialOfferList(std::function<void(const OfferList&)> callback) override;
    // Marks the profile's new offers as seen; true when it asked the profile to change something.
    bool ChangeOffersStatus() override;

    const OfferList& CurrentOffers() const { return _currentOffers; }

protected:
    void OnDestroy() override;

private:
    void CleanUp();
    void RequestKnownOffers(std::uint64_t refresh);
    void KnownOffersReceived(std::uint64_t refresh, const OfferList* offers);
    void OfferListReceived(std::uint64_t refresh, const OfferList* offers);
    void AddNewOfferBundles(const Models::ISpecialOfferBalanceModel& offer);
    void AddExistingOfferBundles(const Models::ISpecialOfferBalanceModel& offer);
    void AddBundle(const std::shared_ptr<DataContainers::IStoreBundleData>& bundle, const std::string& id,
                   const std::string& offerId, bool purchased);
    void PurchasedSweep();
    void Complete(std::uint64_t refresh);
    std::shared_ptr<Models::SpecialOfferModel> ProfileOffer(const std::string& id) const;
    bool Current(std::uint64_t refresh) const { return refresh == _refresh; }

    Services::ISpecialOfferService* _specialOfferService = nullptr;
    CountrySource _geoLocData;
    DataContainers::IStoreBundleDataContainer* _storeBundleDataContainer = nullptr;
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    const IOfferClock* _serverTimeInformer = nullptr;
    OfferList _currentOffers;
    std::vector<std::shared_ptr<DataContainers::IStoreBundleData>> _currentBundles;
    std::function<void(const OfferList&)> _getAvailableOffersCallback;
    // Counts refreshes, so a replaced refresh's late answers are told apart.
    std::uint64_t _refresh = 0;
};

class ISpecialOfferDataHandler {
public:
    virtual ~ISpecialOfferDataHandler() = default;
    virtual void SetData(OfferDefinition balance) = 0;
    virtual DateTime GetEndData() const = 0;
    virtual const OfferDefinition& GetBalance() const = 0;
    virtual void InitClientData() = 0;
    virtual bool IsNew() const = 0;
    virtual bool IsPurchased() const = 0;
};

class SpecialOfferDataHandler : public Engine::MonoBehaviour, public ISpecialOfferDataHandler {
public:
    void Construct(IPlayerClientDataAdapter& playerClientDataAdapter) {
        _playerClientDataAdapter = &playerClientDataAdapter;
    }

    void SetData(OfferDefinition balance) override { _balance = std::move(balance); }
    // The profile entry's end (not the definition's); the minimum date without an entry.
    DateTime GetEndData() const override;
    const OfferDefinition& GetBalance() const override { return _balance; }
    // Finds the profile entry with the definition's id (logged when there is none).
    void InitClientData() override;
    bool IsNew() const override;
    // Every cell bought; true for an entry without cells.
    bool IsPurchased() const override;

private:
    OfferDefinition _balance;
    std::shared_ptr<Models::SpecialOfferModel> _data;
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
};

class SpecialOfferPresenter;

class ISpecialOfferFactory {
public:
    virtual ~ISpecialOfferFactory() = default;
    virtual ISpecialOfferFactory* AddNextFactory(ISpecialOfferFactory* factory) = 0;
    virtual SpecialOfferPresenter* CreateSpecialOffer(const OfferDefinition& offer) = 0;
};

// A link of the panel chain: makes a panel from its template when it handles the offer, else asks the next link.
class SpecialOfferFactory : public ISpecialOfferFactory {
public:
    using Template = std::function<SpecialOfferPresenter*(const OfferDefinition& offer)>;

    void SetTemplate(Template make) { _template = std::move(make); }
    ISpecialOfferFactory* AddNextFactory(ISpecialOfferFactory* factory) override;
    SpecialOfferPresenter* CreateSpecialOffer(const OfferDefinition& offer) override;

protected:
    virtual bool CanHandle(const Models::ISpecialOfferBalanceModel& /*offer*/) const { return false; }

private:
    ISpecialOfferFactory* _nextFactory = nullptr;
    Template _template;
};

template <Models::SpecialOfferType Kind> class KindSpecialOfferFactory : public SpecialOfferFactory {
protected:
    bool CanHandle(const Models::ISpecialOfferBalanceModel& offer) const override { return offer.Type() == Kind; }
};
class BeginnerSpecialOfferFactory final : public KindSpecialOfferFactory<Models::SpecialOfferType::Beginner> {};
class TriumphalSpecialOfferFactory final : public KindSpecialOfferFactory<Models::SpecialOfferType::Triumphal> {};
class StandardSpecialOfferFactory final : public KindSpecialOfferFactory<Models::SpecialOfferType::Standard> {};

class ISpecialOfferFactoryContainer {
public:
    virtual ~ISpecialOfferFactoryContainer() = default;
    virtual SpecialOfferPresenter* CreateOffer(const OfferDefinition& offer) = 0;
};

// The chain Beginner -> Triumphal -> Standard; Booster, SpecialTome and Sale offers reach its end.
class SpecialOfferFactoryContainer : public Engine::MonoBehaviour, public ISpecialOfferFactoryContainer {
public:
    void Construct(ISpecialOfferFactory* beginner, ISpecialOfferFactory* triumphal, ISpecialOfferFactory* standard);
    SpecialOfferPresenter* CreateOffer(const OfferDefinition& offer) override;

private:
    ISpecialOfferFactory* _bundleFactory = nullptr;
    ISpecialOfferFactory* _nextFactory = nullptr;
};

} // namespace VT::Shop::SpecialOffers
