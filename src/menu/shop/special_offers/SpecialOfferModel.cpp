/*
 * Collects the offers a player can see, in a chain of asynchronous steps: expired profile entries
 * are removed, the service describes the known offers, then it lists candidates, and the ones
 * neither held nor used are added to the profile. Each step starts the next from its callback,
 * carrying the refresh number, and stops when that number is no longer current. Along the way the
 * offers' bundles go into the store catalogue, from which the next refresh or the destruction
 * takes them out again. The data handler and the factory chain serve one offer at a time: its
 * profile state and its panel.
 */
#include "menu/shop/special_offers/SpecialOfferModel.h"

#include "core/util/KLogger.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "data/profile/StoreBundleData.h"
#include "engine/core/Ref.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/model/OfferModels.h"
#include "profile/services/SpecialOfferServices.h"

#include <algorithm>
#include <utility>

namespace VT::Shop::SpecialOffers {

namespace {

// A null cell counts as bought, and so does an offer without cells, since all_of is true on an
// empty range.
bool AllCellsPurchased(const Models::SpecialOfferModel& offer) {
    return std::all_of(offer.CellData().begin(), offer.CellData().end(),
                       [](const auto& cell) { return !cell || cell->Purchased; });
}

} // namespace

// ---- SpecialOfferManagerModel ----

void SpecialOfferManagerModel::Construct(Services::ISpecialOfferService& specialOfferService, CountrySource country,
                                         DataContainers::IStoreBundleDataContainer& storeBundleDataContainer,
                                         IPlayerClientDataAdapter& playerClientDataAdapter,
                                         const IOfferClock& serverTimeInformer) {
    _specialOfferService = &specialOfferService;
    _geoLocData = std::move(country);
    _storeBundleDataContainer = &storeBundleDataContainer;
    _playerClientDataAdapter = &playerClientDataAdapter;
    _serverTimeInformer = &serverTimeInformer;
    _currentOffers.clear();
    _currentBundles.clear();
}

void SpecialOfferManagerModel::OnDestroy() {
    // No answer may reach a model that is gone.
    ++_refresh;
    // A catalogue that a soft reset replaced is gone and holds none of these bundles.
    if (_storeBundleDataContainer != &DataContainers::StoreBundleDataContainer::Instance()) {
        // With the pointer cleared, CleanUp only empties the lists and does not touch the replaced
        // catalogue.
        _storeBundleDataContainer = nullptr;
    }
    CleanUp();
}

void SpecialOfferManagerModel::CleanUp() {
    if (_storeBundleDataContainer) {
        // Removal needs the ids, so the catalogue is cleaned before the list that holds the
        // bundles is emptied.
        for (const auto& bundle : _currentBundles) {
            _storeBundleDataContainer->RemoveBundle(bundle->GetId());
        }
    }
    _currentBundles.clear();
    _currentOffers.clear();
}

std::shared_ptr<Models::SpecialOfferModel> SpecialOfferManagerModel::ProfileOffer(const std::string& id) const {
    const auto* offers = _playerClientDataAdapter ? _playerClientDataAdapter->SpecialOffers() : nullptr;
    if (!offers) {
        return nullptr;
    }
    for (const auto& offer : *offers) {
        if (offer && offer->Id == id) {
            return offer;
        }
    }
    return nullptr;
}

void SpecialOfferManagerModel::GetAvailableSpecialOfferList(std::function<void(const OfferList&)> callback) {
    if (!_specialOfferService || !_playerClientDataAdapter || !_serverTimeInformer || !_storeBundleDataContainer) {
        KLogger::LogError("[SpecialOfferManagerModel] asked for offers before it was constructed");
        return;
    }
    _getAvailableOffersCallback = std::move(callback);
    // The first refresh gets 1, the next 2; an answer still carrying 1 then fails Current and is
    // dropped.
    const std::uint64_t refresh = ++_refresh;
    // Runs after the new number is taken and before any request, so the lists start empty and no
    // old answer can refill them.
    CleanUp();
    std::vector<std::string> expired;
    if (const auto* offers = _playerClientDataAdapter->SpecialOffers()) {
        const DateTime now = _serverTimeInformer->Now();
        for (const auto& offer : *offers) {
            // An offer ending exactly now is over.
            if (offer && offer->EndDate <= now) {
                expired.push_back(offer->Id);
            }
        }
    }
    if (expired.empty()) {
        RequestKnownOffers(refresh);
        return;
    }
    // The answer may come after this component is gone or another refresh has begun, so the
    // callback holds a Ref and checks both before it goes on.
    Engine::Ref<SpecialOfferManagerModel> self(this);
    _playerClientDataAdapter->RemoveSpecialOfferList(std::move(expired), [self, refresh] {
        if (SpecialOfferManagerModel* live = self.Get(); live && live->Current(refresh)) {
            live->RequestKnownOffers(refresh);
        }
    });
}

void SpecialOfferManagerModel::RequestKnownOffers(std::uint64_t refresh) {
    std::vector<std::string> ids;
    if (const auto* offers = _playerClientDataAdapter->SpecialOffers()) {
        for (const auto& offer : *offers) {
            if (offer) {
                ids.push_back(offer->Id);
            }
        }
    }
    Engine::Ref<SpecialOfferManagerModel> self(this);
    _specialOfferService->GetOffer(_geoLocData ? _geoLocData() : std::string(), ids,
                                   [self, refresh](bool, const Services::SpecialOfferResult& offers) {
                                       if (SpecialOfferManagerModel* live = self.Get();
                                           live && live->Current(refresh)) {
                                           // Only the presence of a result counts; the success
                                           // flag is ignored. The pointer handed on points into
                                           // the callback's argument and must not be kept.
                                           live->KnownOffersReceived(refresh, offers ? &*offers : nullptr);
                                       }
                                   });
}

// A failed answer arrives as null and merely adds nothing; the refresh still goes on to the offer
// list, so one failure does not hold back the new offers.
void SpecialOfferManagerModel::KnownOffersReceived(std::uint64_t refresh, const OfferList* offers) {
    if (offers) {
        for (const auto& offer : *offers) {
            if (!offer) {
                continue;
            }
            if (!ProfileOffer(offer->Id())) {
                KLogger::LogErrorFormat("[SpecialOfferManagerModel] known offer \"{0}\" has no profile entry; skipped",
                                        offer->Id());
                continue;
            }
            _currentOffers.push_back(offer);
            AddExistingOfferBundles(*offer);
        }
    }
    Engine::Ref<SpecialOfferManagerModel> self(this);
    _specialOfferService->GetOffersList(
        _geoLocData ? _geoLocData() : std::string(), [self, refresh](bool, const Services::SpecialOfferResult& list) {
            if (SpecialOfferManagerModel* live = self.Get(); live && live->Current(refresh)) {
                live->OfferListReceived(refresh, list ? &*list : nullptr);
            }
        });
}

// Filters the list down to offers that are new to this player: an id in the profile belongs to the
// step before, and an id in the used list is not offered again. With a list of A, B and C, A in
// the profile and B used, only C is added.
void SpecialOfferManagerModel::OfferListReceived(std::uint64_t refresh, const OfferList* offers) {
    if (offers) {
        const auto& used = _playerClientDataAdapter->UsedSpecialOffers();
        for (const auto& offer : *offers) {
            if (!offer || ProfileOffer(offer->Id())) {
                continue;
            }
            if (used && std::find(used->begin(), used->end(), offer->Id()) != used->end()) {
                continue;
            }
            _playerClientDataAdapter->AddNewSpecialOffer(offer, nullptr);
            _currentOffers.push_back(offer);
            AddNewOfferBundles(*offer);
        }
        // Runs after the additions, so _currentOffers already holds both the known and the new
        // offers.
        PurchasedSweep();
    }
    Engine::Ref<SpecialOfferManagerModel> self(this);
    // The empty add runs after the adds above, so the list goes out once the profile holds the new offers.
    _playerClientDataAdapter->AddNewSpecialOfferList({}, [self, refresh] {
        if (SpecialOfferManagerModel* live = self.Get(); live && live->Current(refresh)) {
            live->Complete(refresh);
        }
    });
}

void SpecialOfferManagerModel::AddBundle(const std::shared_ptr<DataContainers::IStoreBundleData>& bundle,
                                         const std::string& id, const std::string& offerId, bool purchased) {
    _storeBundleDataContainer->AddBundleData(bundle);
    DataContainers::AddOfferRecords(*_storeBundleDataContainer, id, offerId, DataContainers::StoreOfferType::SpecialOffer,
                                    purchased);
}

void SpecialOfferManagerModel::AddNewOfferBundles(const Models::ISpecialOfferBalanceModel& offer) {
    const auto& bundles = offer.Bundles();
    for (const auto& bundle : bundles) {
        if (bundle) {
            _currentBundles.push_back(bundle);
        }
    }
    for (const auto& bundle : bundles) {
        if (bundle) {
            AddBundle(bundle, bundle->GetId(), offer.Id(), false);
        }
    }
}

// Here the profile's cells decide what enters the catalogue, not the bundle list. With bundles A
// and B and cells A (bought) and C, A is added as purchased, C is logged and skipped, and B gets
// no record.
void SpecialOfferManagerModel::AddExistingOfferBundles(const Models::ISpecialOfferBalanceModel& offer) {
    const auto& bundles = offer.Bundles();
    if (bundles.empty()) {
        return;
    }
    for (const auto& bundle : bundles) {
        if (bundle) {
            _currentBundles.push_back(bundle);
        }
    }
    const auto entry = ProfileOffer(offer.Id());
    if (!entry) {
        return;
    }
    for (const auto& cell : entry->CellData()) {
        if (!cell) {
            continue;
        }
        const auto found = std::find_if(bundles.begin(), bundles.end(),
                                        [&](const auto& bundle) { return bundle && bundle->GetId() == cell->Id; });
        if (found == bundles.end()) {
            KLogger::LogErrorFormat("[SpecialOfferManagerModel] cell \"{0}\" of offer \"{1}\" names no bundle; skipped",
                                    cell->Id, offer.Id());
            continue;
        }
        AddBundle(*found, cell->Id, offer.Id(), cell->Purchased);
    }
}

// Drops the fully bought offers from the outgoing list. The loop walks the profile's list and
// erases from _currentOffers, so the erase does not disturb the iteration.
void SpecialOfferManagerModel::PurchasedSweep() {
    const auto* offers = _playerClientDataAdapter->SpecialOffers();
    if (!offers) {
        return;
    }
    for (const auto& offer : *offers) {
        if (!offer || !AllCellsPurchased(*offer)) {
            continue;
        }
        // The entries need no null check: both places that fill _currentOffers skip null
        // definitions.
        const auto found = std::find_if(_currentOffers.begin(), _currentOffers.end(),
                                        [&](const auto& current) { return current->Id() == offer->Id; });
        // Its bundles stay in the catalogue until the next clean-up.
        if (found != _currentOffers.end() && (*found)->Destroy()) {
            _currentOffers.erase(found);
        }
    }
}

void SpecialOfferManagerModel::Complete(std::uint64_t refresh) {
    if (!Current(refresh) || !_getAvailableOffersCallback) {
        return;
    }
    // A refresh started by the receiver clears _currentOffers and overwrites the stored callback,
    // so both the list and the running function are local copies.
    const OfferList offers = _currentOffers;
    // The receiver may start the next refresh.
    auto callback = _getAvailableOffersCallback;
    callback(offers);
}

// Gathers every offer still flagged new into one status change, and sends no request when there is
// none.
bool SpecialOfferManagerModel::ChangeOffersStatus() {
    const auto* offers = _playerClientDataAdapter ? _playerClientDataAdapter->SpecialOffers() : nullptr;
    if (!offers || offers->empty()) {
        return false;
    }
    std::vector<std::string> ids;
    for (const auto& offer : *offers) {
        if (offer && offer->IsNew) {
            ids.push_back(offer->Id);
        }
    }
    if (ids.empty()) {
        return false;
    }
    _playerClientDataAdapter->ChangeSpecialOfferStatus(std::move(ids));
    return true;
}

// ---- SpecialOfferDataHandler ----

void SpecialOfferDataHandler::InitClientData() {
    // Cleared first, so a failed lookup leaves no entry of an earlier offer behind. SetData has to
    // come before, as the lookup uses the definition's id.
    _data.reset();
    const auto* offers = _playerClientDataAdapter ? _playerClientDataAdapter->SpecialOffers() : nullptr;
    if (offers && _balance) {
        for (const auto& offer : *offers) {
            if (offer && offer->Id == _balance->Id()) {
                _data = offer;
                return;
            }
        }
    }
    KLogger::LogErrorFormat("[SpecialOfferDataHandler] offer \"{0}\" has no profile entry",
                            _balance ? _balance->Id() : std::string());
}

DateTime SpecialOfferDataHandler::GetEndData() const {
    return _data ? _data->EndDate : DateTime::MinValue();
}

bool SpecialOfferDataHandler::IsNew() const {
    return _data && _data->IsNew;
}

bool SpecialOfferDataHandler::IsPurchased() const {
    return _data && AllCellsPurchased(*_data);
}

// ---- Factories ----

ISpecialOfferFactory* SpecialOfferFactory::AddNextFactory(ISpecialOfferFactory* factory) {
    _nextFactory = factory;
    // Returning the link just added lets the caller hang the next one on it.
    return factory;
}

// The first link that handles the offer ends the walk, even when it has no template and gives
// null. A null offer is handled by no link and comes out as null.
SpecialOfferPresenter* SpecialOfferFactory::CreateSpecialOffer(const OfferDefinition& offer) {
    if (offer && CanHandle(*offer)) {
        return _template ? _template(offer) : nullptr;
    }
    return _nextFactory ? _nextFactory->CreateSpecialOffer(offer) : nullptr;
}

void SpecialOfferFactoryContainer::Construct(ISpecialOfferFactory* beginner, ISpecialOfferFactory* triumphal,
                                             ISpecialOfferFactory* standard) {
    _bundleFactory = nullptr;
    _nextFactory = nullptr;
    // Null links are left out. With all three given, the first becomes the head and each other is
    // hung on the last one added; without triumphal, standard follows beginner directly.
    for (ISpecialOfferFactory* link : {beginner, triumphal, standard}) {
        if (!link) {
            continue;
        }
        if (!_bundleFactory) {
            _bundleFactory = link;
            continue;
        }
        // _nextFactory is the tail of the chain; while it is null, the head is also the tail.
        _nextFactory = (_nextFactory ? _nextFactory : _bundleFactory)->AddNextFactory(link);
    }
}

SpecialOfferPresenter* SpecialOfferFactoryContainer::CreateOffer(const OfferDefinition& offer) {
    return _bundleFactory ? _bundleFactory->CreateSpecialOffer(offer) : nullptr;
}

} // namespace VT::Shop::SpecialOffers
