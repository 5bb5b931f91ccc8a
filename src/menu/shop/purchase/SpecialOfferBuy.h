#pragma once

// A special offer is bought straight from its tile: the tile's buy view prepares what will fly (currencies
// from the balance before, chests) before the store dialog, then plays the outcome.

#include "engine/core/MonoBehaviour.h"
#include "menu/shop/purchase/BuySystem.h"
#include "menu/shop/store/StoreCurrencyBundleBuyView.h"
#include "menu/shop/store/StoreWindow.h"

#include <memory>
#include <string>

namespace VT {
class Identified;
}

namespace VT::DataContainers {
class ChestServerData;
class CurrencyServerData;
class IStoreBundleData;
} // namespace VT::DataContainers

namespace VT::Shop {

// The offer's tile as its buy controller uses it; the special-offer presenters stand behind it.
class ISpecialOfferTile {
public:
    virtual ~ISpecialOfferTile() = default;
    virtual std::shared_ptr<DataContainers::IStoreBundleData> GetData() const = 0;
    virtual void PlayPurchaseAnimation() = 0;
};

class SpecialOfferBuyController : public Engine::MonoBehaviour, public IStoreBuyController {
public:
    void Construct(IBuySystem& buySystem, ISpecialOfferTile& tile, IStoreBundleModel& model,
                   IStoreBundleBuyView& buyView, IPlayerClientDataAdapter& playerClientDataAdapter);
    void Buy() override;

protected:
    void OnDestroy() override;

private:
    void PrepareAnimations(bool restore);
    void PurchaseCompleteHandler(const std::string& id, BuyState state);

    IBuySystem* _buySystem = nullptr;
    ISpecialOfferTile* _tile = nullptr;
    IStoreBundleModel* _storeBundleModel = nullptr;
    IStoreBundleBuyView* _storeBundleBuyView = nullptr;
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    // Set while no buy of this tile is in flight: a completion then is a restored purchase.
    bool _autoBuy = true;
};

} // namespace VT::Shop
