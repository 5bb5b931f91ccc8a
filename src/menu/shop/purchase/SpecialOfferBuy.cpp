/*
 * Sends a tap on an offer tile to the buy system under the bundle's id and plays the outcome on
 * that tile when the completion with the same id comes back. Animations are prepared before the
 * purchase, from the balance the player still has. The _autoBuy flag joins the two halves: Buy
 * lowers it and a handled completion raises it, so a success that finds it up belongs to a
 * restored purchase and prepares its animations then.
 */
#include "menu/shop/purchase/SpecialOfferBuy.h"

#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/profile/StoreBundleData.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <stdexcept>

namespace VT::Shop {

void SpecialOfferBuyController::Construct(IBuySystem& buySystem, ISpecialOfferTile& tile, IStoreBundleModel& model,
                                          IStoreBundleBuyView& buyView,
                                          IPlayerClientDataAdapter& playerClientDataAdapter) {
    _buySystem = &buySystem;
    _tile = &tile;
    _storeBundleModel = &model;
    _storeBundleBuyView = &buyView;
    _playerClientDataAdapter = &playerClientDataAdapter;
    _buySystem->OnComplete() += {this, &SpecialOfferBuyController::PurchaseCompleteHandler};
}

void SpecialOfferBuyController::OnDestroy() {
    if (_buySystem) {
        _buySystem->OnComplete() -= {this, &SpecialOfferBuyController::PurchaseCompleteHandler};
        // Makes a second destroy and a late Buy do nothing.
        _buySystem = nullptr;
    }
}

void SpecialOfferBuyController::Buy() {
    const auto bundle = _tile ? _tile->GetData() : nullptr;
    if (!bundle || !_buySystem) {
        return;
    }
    // Lowered before the call, so even a completion raised inside it finds the animations already
    // prepared.
    _autoBuy = false;
    PrepareAnimations(false);
    _buySystem->Buy(bundle->GetId());
}

void SpecialOfferBuyController::PrepareAnimations(bool restore) {
    _storeBundleBuyView->InitView();
    for (const auto& record : _storeBundleModel->GetItemBalanceList()) {
        if (auto currency = std::dynamic_pointer_cast<DataContainers::CurrencyServerData>(record)) {
            const auto item = _storeBundleModel->GetItemData(currency->Id);
            const int count = item ? item->GetCount() : 0;
            // Every price type but Gem reads gold. With 500 gold now and 200 in the bundle, a buy
            // starts at 500 and a restore at 500 - 200 = 300.
            const int balance = currency->PriceType == DataContainers::PriceType::Gem
                                    ? _playerClientDataAdapter->Gems().Value()
                                    : _playerClientDataAdapter->Gold().Value();
            // A restored purchase is credited already: its currencies fly from the balance before it.
            _storeBundleBuyView->PrepareCurrencyAnimation(currency.get(), count, restore ? balance - count : balance,
                                                          restore);
        } else if (auto chest = std::dynamic_pointer_cast<DataContainers::ChestServerData>(record)) {
            _storeBundleBuyView->PrepareChestAnimation(chest.get(), restore);
        }
    }
}

void SpecialOfferBuyController::PurchaseCompleteHandler(const std::string& id, BuyState state) {
    const auto bundle = _tile ? _tile->GetData() : nullptr;
    // A completion of another bundle must leave this tile's flag and animations alone.
    if (!bundle || bundle->GetId() != id) {
        return;
    }
    switch (state) {
    case BuyState::Need:
        break;
    case BuyState::Failed:
        _storeBundleBuyView->PlayFailedAnimation();
        break;
    case BuyState::Success:
        if (_autoBuy) {
            PrepareAnimations(true);
        }
        _storeBundleBuyView->PlaySuccessAnimation();
        _tile->PlayPurchaseAnimation();
        break;
    default:
        throw std::out_of_range("state");
    }
    _autoBuy = true;
}

} // namespace VT::Shop
