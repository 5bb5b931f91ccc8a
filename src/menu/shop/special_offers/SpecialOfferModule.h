#pragma once

// The special offer unit of the store: its model, manager and factories on an object of their own under the
// store unit (active while the store window is closed), the panels' holder at the top of the store's list, and
// the templates of the offer panels, the offer tiles and their items.

#include "engine/core/MonoBehaviour.h"
#include "menu/shop/purchase/SpecialOfferBuy.h"
#include "menu/shop/special_offers/SpecialOfferModel.h"
#include "menu/shop/store/StoreFactories.h"

#include <string>

namespace Engine {
class GameObject;
}

namespace VT {
class IPlayerClientDataAdapter;
class IRegistryDataAdapter;
namespace DataContainers {
class IStoreBundleDataContainer;
}
namespace Shop {
class StoreBundlePresenter;
class StoreTemplates;
class StoreUnit;
} // namespace Shop
} // namespace VT

namespace VT::Shop::SpecialOffers {

class SpecialOfferManagerPresenter;
class SpecialOfferManagerView;
class SpecialOfferPresenter;

// The server clock the profile operations read.
class ServerClockTime final : public IOfferClock {
public:
    bool IsInitialized() const override;
    DateTime Now() const override;
};

// An offer tile as its buy controller sees it.
class SpecialOfferBundleTile : public Engine::MonoBehaviour, public ISpecialOfferTile {
public:
    void Construct(StoreBundlePresenter& presenter) { _presenter = &presenter; }
    std::shared_ptr<DataContainers::IStoreBundleData> GetData() const override;
    void PlayPurchaseAnimation() override;

private:
    StoreBundlePresenter* _presenter = nullptr;
};

// Owns the unit's factories and binds each to its template: offer panels by offer kind, offer tiles by bundle
// type, and the item views of the beginner and standard single offers.
class SpecialOfferUnitInstaller : public Engine::MonoBehaviour {
public:
    struct Services {
        IPlayerClientDataAdapter* Player = nullptr;
        IRegistryDataAdapter* Registry = nullptr;
        IBuySystem* BuySystem = nullptr;
        IBundleFactoryContainer* Bundles = nullptr;
        StoreTemplates* Templates = nullptr;
        Engine::RectTransform* Holder = nullptr;
    };

    // At assembly, before the store's templates are installed: the offer tiles' links.
    void LinkOfferTiles(StoreTemplates& templates);
    void Install(const Services& services);

    const IOfferClock& Clock() const { return _clock; }
    SpecialOfferFactoryContainer* FactoryContainer() const;

private:
    SpecialOfferPresenter* MakePanel(const OfferDefinition& offer, Models::SpecialOfferType kind);
    StoreBundlePresenter* MakeTile(const BundleRecord& bundle, bool beginner);

    Services _services;
    ServerClockTime _clock;
    SpecialOfferManagerPresenter* _manager = nullptr;
    BeginnerSpecialOfferFactory _beginnerOfferFactory;
    TriumphalSpecialOfferFactory _triumphalOfferFactory;
    StandardSpecialOfferFactory _commonOfferFactory;
    BeginnerBundleFactory _beginnerBundleFactory;
    Standard1BundleFactory _standard1BundleFactory;
    Standard2BundleFactory _standard2BundleFactory;
    Standard3BundleFactory _standard3BundleFactory;
    ChestItemFactory _beginnerChestItemFactory;
    GoldItemFactory _beginnerGoldItemFactory;
    GemItemFactory _beginnerGemItemFactory;
    ChestItemFactory _standardSingleChestItemFactory;
    GoldItemFactory _standardSingleGoldItemFactory;
    GemItemFactory _standardSingleGemItemFactory;
    CardItemFactory _standardSingleCardItemFactory;
};

// The unit's object under the store unit and the panels' holder as the first section of the store's list.
// Gives the manager view, which the home screen's hint hears.
SpecialOfferManagerView& AddSpecialOffers(Engine::GameObject& unit, Engine::GameObject& content,
                                          StoreTemplates& templates);

// Wires the unit made by AddSpecialOffers to the store's window, buy system, tiles, the profile and the catalogue.
SpecialOfferManagerPresenter* ConstructSpecialOffers(StoreUnit& unit, IPlayerClientDataAdapter& player,
                                                     IRegistryDataAdapter& registry,
                                                     DataContainers::IStoreBundleDataContainer& catalogue);

} // namespace VT::Shop::SpecialOffers
