/*
 * Drives the shop's buy windows and the tiles that open them. A tile's controller gives its bundle
 * model to a window presenter and opens it; a press on the buy button goes to the buy system, and
 * the outcome returns as an event that all windows and tiles hear and filter by bundle id. The
 * window presenter passes the outcome on to an item presenter for chests or currency and, when the
 * balance is short, to the low-currency notice. In-app currency bundles skip the window: the
 * tile's controller buys directly and plays the flight on the tile.
 */
#include "menu/shop/purchase/BuyWindow.h"

#include "app/audio/UISound.h"
#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/home/MenuUnits.h"
#include "menu/shop/purchase/BuyItemViews.h"
#include "menu/shop/purchase/LowCurrency.h"
#include "menu/shop/store/StoreCurrencyBundleBuyView.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <cmath>
#include <stdexcept>

namespace VT::Shop {

// ---- BuyWindowModel ----

std::shared_ptr<DataContainers::IStoreBundleData> BuyWindowModel::GetData() const {
    // Null until a model is set; callers take that as nothing to sell.
    return _bundleModel ? _bundleModel->GetData() : nullptr;
}

// The shortfall is the price less the balance: price 100 with 60 gold gives 40. It is zero or
// negative when the balance suffices. Throws without a model or player data, and for prices other
// than gold or gems.
float BuyWindowModel::CalculateRequiredAmount() const {
    if (!_bundleModel || !_playerClientDataAdapter) {
        throw std::invalid_argument("BuyWindowModel: no bundle to price");
    }
    switch (_bundleModel->GetPriceType()) {
    case DataContainers::PriceType::Gold:
        return _bundleModel->GetPrice() - static_cast<float>(_playerClientDataAdapter->Gold().Value());
    case DataContainers::PriceType::Gem:
        return _bundleModel->GetPrice() - static_cast<float>(_playerClientDataAdapter->Gems().Value());
    default:
        throw std::invalid_argument("BuyWindowModel: only gold and gem prices can fall short");
    }
}

// ---- ResultHandlerPresenter ----

void ResultHandlerPresenter::NeedMore(std::function<void()> onSuccess, std::function<void()> onFail) {
    const auto bundle = _model ? _model->GetData() : nullptr;
    if (!bundle || !_lowCurrencyPresenter) {
        return;
    }
    const DataContainers::PriceType type = bundle->GetPriceType();
    // Must stay ahead of CalculateRequiredAmount, which throws for these price types.
    if (type != DataContainers::PriceType::Gold && type != DataContainers::PriceType::Gem) {
        return;
    }
    // Halves go to the even neighbour.
    const int amount = static_cast<int>(std::nearbyint(_model->CalculateRequiredAmount()));
    // The amount is rounded before it is shown: a shortfall of 12.5 becomes 12 and one of 13.5
    // becomes 14 in the default rounding mode.
    if (type == DataContainers::PriceType::Gold) {
        _lowCurrencyPresenter->ShowGoldNotification(amount, "ItemBuyWindow", std::move(onSuccess), std::move(onFail),
                                                    bundle->GetId());
    } else {
        // The gem notice takes no success callback, so the purchase is not repeated from here once
        // gems are bought.
        _lowCurrencyPresenter->ShowGemNotification(amount, "ItemBuyWindow", std::move(onFail));
    }
}

// ---- BuyWindowView ----

Shell::IWindowAnimator* BuyWindowView::Animator() const {
    // Looked up on each use; null is a normal answer and means that the window opens and closes
    // without animation.
    return gameObject().GetComponent<Shell::IWindowAnimator>();
}

void BuyWindowView::OpenWindow() {
    gameObject().SetActive(true);
    if (Shell::IWindowAnimator* animator = Animator()) {
        animator->ShowWindow();
    }
}

void BuyWindowView::CloseWindow() {
    // A hidden window is not closed again, so its closing is not reported a second time.
    if (!gameObject().activeSelf()) {
        return;
    }
    // The end of the animator's hide reports the window closed; without one it closes at once.
    if (Shell::IWindowAnimator* animator = Animator()) {
        // The object stays active while the hide plays.
        animator->HideWindow();
        return;
    }
    gameObject().SetActive(false);
    WindowClosed();
}

// Writes the price label and shows the matching currency container. A price of 50 gems becomes the
// gem sprite, a space and 50; a FREE bundle shows a localized word and ignores the number. Other
// price types throw before any widget is touched.
void BuyWindowView::SetPrice(float price, DataContainers::PriceType priceType) {
    std::string text;
    switch (priceType) {
    case DataContainers::PriceType::Gem:
        text = "<sprite=0> " + ToDisplayText(price);
        break;
    case DataContainers::PriceType::Gold:
        text = "<sprite=1> " + ToDisplayText(price);
        break;
    case DataContainers::PriceType::FREE:
        text = Localization::GetText("UI_SHOP_OFFER_TXT_FREE");
        break;
    case DataContainers::PriceType::USD:
        text = ToDisplayText(price);
        break;
    default:
        throw std::out_of_range("priceType");
    }
    if (!_priceFormat.empty()) {
        // The format is a localization key, not the pattern itself. If formatting gives no result,
        // the plain price text is kept.
        text = TryFormatValues(Localization::GetText(_priceFormat), text).value_or(text);
    }
    if (Engine::Text* label = _priceText.Get()) {
        label->setText(text);
    }
    if (Engine::GameObject* gold = _goldContainer.Get()) {
        gold->SetActive(priceType == DataContainers::PriceType::Gold);
    }
    if (Engine::GameObject* gem = _gemContainer.Get()) {
        gem->SetActive(priceType == DataContainers::PriceType::Gem);
    }
}

// ---- BuyWindowPresenter ----

void BuyWindowPresenter::Construct(IBuyItemPresenter& buyItemPresenter, IBuySystem& buySystem,
                                   IResultHandlerPresenter& resultHandlerPresenter, IBuyWindowModel& model,
                                   IBuyWindowView& view) {
    // Keeps plain pointers and attaches to the system and the view together; OnDestroy undoes the
    // same four subscriptions.
    _buyItemPresenter = &buyItemPresenter;
    _buySystem = &buySystem;
    _resultHandlerPresenter = &resultHandlerPresenter;
    _model = &model;
    _view = &view;
    _buySystem->OnComplete() += {this, &BuyWindowPresenter::PurchaseComplete};
    _view->OnClosed() += {this, &BuyWindowPresenter::WindowClosed};
    _view->OnBuyButtonPressed() += {this, &BuyWindowPresenter::Buy};
    _view->OnCloseButtonPressed() += {this, &BuyWindowPresenter::CloseWindow};
}

void BuyWindowPresenter::OnDestroy() {
    // The buy system pointer stands for all the subscriptions, as Construct sets them together;
    // clearing it makes a second call harmless.
    if (_buySystem) {
        _buySystem->OnComplete() -= {this, &BuyWindowPresenter::PurchaseComplete};
        _view->OnClosed() -= {this, &BuyWindowPresenter::WindowClosed};
        _view->OnBuyButtonPressed() -= {this, &BuyWindowPresenter::Buy};
        _view->OnCloseButtonPressed() -= {this, &BuyWindowPresenter::CloseWindow};
        _buySystem = nullptr;
    }
}

// Call before OpenWindow. A null model changes nothing, so the window keeps its former bundle.
void BuyWindowPresenter::SetData(IStoreBundleModel* model) {
    if (!model) {
        return;
    }
    _model->SetModel(model);
    _buyItemPresenter->CreateItem(*model);
    // A price type without a text is logged and goes no further, so the caller can still open the
    // window.
    try {
        _view->SetPrice(model->GetPrice(), model->GetPriceType());
    } catch (const std::out_of_range& error) {
        KLogger::LogError(std::string("BuyWindowPresenter: no price text for ") + error.what());
    }
}

void BuyWindowPresenter::Buy() {
    const auto bundle = _model ? _model->GetData() : nullptr;
    if (!bundle || !_buySystem) {
        return;
    }
    // One press, one purchase: further presses are dropped until PurchaseComplete clears the flag.
    if (_buying) {
        KLogger::Log("BuyWindowPresenter: " + bundle->GetId() + " is being bought; the press is ignored");
        return;
    }
    CanBeClosed = true;
    // The flag and Prepare come before the call because the outcome may arrive inside Buy. Set
    // afterwards, the flag would stay true and block every later press.
    _buying = true;
    _buyItemPresenter->Prepare();
    _buySystem->Buy(bundle->GetId());
}

// Only asks the view to close; the clean-up waits for the view's OnClosed, which may come after a
// hide animation.
void BuyWindowPresenter::CloseWindow() {
    if (!CanBeClosed) {
        return;
    }
    _isOpened = false;
    _view->CloseWindow();
}

void BuyWindowPresenter::OpenWindow() {
    _isOpened = true;
    _view->OpenWindow();
}

void BuyWindowPresenter::PurchaseComplete(const std::string& id, BuyState state) {
    const auto bundle = _model ? _model->GetData() : nullptr;
    // Purchases of other windows and tiles arrive here too and must not end this one.
    if (!bundle || bundle->GetId() != id) {
        return;
    }
    // Cleared before the outcome is handled, since the low-currency notice may call Buy again and
    // would otherwise be ignored.
    _buying = false;
    // The notice can outlast this window, so its callbacks check for a live presenter.
    Engine::Ref<BuyWindowPresenter> self(this);
    switch (state) {
    case BuyState::Need:
        // Once the missing currency is obtained the same bundle is bought again; giving up closes
        // the window.
        _resultHandlerPresenter->NeedMore(
            [self] {
                if (BuyWindowPresenter* live = self.Get()) {
                    live->Buy();
                }
            },
            [self] {
                if (BuyWindowPresenter* live = self.Get()) {
                    live->CloseWindow();
                }
            });
        _buyItemPresenter->Fail();
        break;
    case BuyState::Failed:
        _buyItemPresenter->Fail();
        break;
    case BuyState::Success:
        _resultHandlerPresenter->Success();
        _buyItemPresenter->Success();
        break;
    default:
        throw std::out_of_range("state");
    }
}

// Runs when the view reports itself closed. The item presenter is disposed of first, then
// listeners such as the tile's controller learn which bundle the window was showing.
void BuyWindowPresenter::WindowClosed() {
    _isOpened = false;
    _buyItemPresenter->Dispose();
    if (const auto bundle = _model ? _model->GetData() : nullptr) {
        _onWindowClosed.Invoke(*bundle);
    }
}

// ---- BuyChestPresenter ----

void BuyChestPresenter::Construct(IBuyChestView& view, IBuyWindowView& buyWindowView) {
    _view = &view;
    _buyWindowView = &buyWindowView;
    // The chest presenter hears the closing itself, because the chest is opened only after the
    // window is gone.
    _buyWindowView->OnClosed() += {this, &BuyChestPresenter::WindowClosed};
}

void BuyChestPresenter::OnDestroy() {
    if (_buyWindowView) {
        _buyWindowView->OnClosed() -= {this, &BuyChestPresenter::WindowClosed};
        _buyWindowView = nullptr;
    }
}

void BuyChestPresenter::CreateItem(IStoreBundleModel& model) {
    // The model is initialized before its balance records are read.
    model.Initialize();
    const auto& records = model.GetItemBalanceList();
    // Only the first record counts; an empty list or a record of another kind gives null.
    _chestServerData =
        records.empty() ? nullptr : std::dynamic_pointer_cast<DataContainers::ChestServerData>(records[0]);
    if (!_chestServerData || !_view) {
        KLogger::LogWarning("BuyChestPresenter: the bundle's first item is no chest; nothing is drawn");
        return;
    }
    _view->SetTitle(_chestServerData->FriendlyName);
    _view->SetRewards(_chestServerData);
    _view->DrawChestView(_chestServerData);
    // The window is reused, so the look left by an earlier purchase is set back before the new
    // animation is prepared.
    _view->SetActivePrePurchasedItems();
    _view->InitAnimation();
}

// Shows the bought look but does not open the chest; the flag leaves that to WindowClosed.
void BuyChestPresenter::Success() {
    if (_view) {
        const std::string sound = _chestServerData ? _chestServerData->PurchaseSound : std::string();
        // A chest without a sound of its own gets the default one.
        _view->PlayPurchasedSound(sound.empty() ? DefaultPurchaseSound : sound);
        _view->SetActivePurchasedItems();
        _view->PlayEffects();
    }
    _isPurchased = true;
}

void BuyChestPresenter::WindowClosed() {
    if (!_isPurchased) {
        return;
    }
    // Cleared before the harvest, so one purchase opens one chest even if the window closes again.
    _isPurchased = false;
    if (_view) {
        _view->HarvestChest();
    }
}

// ---- BuyCurrencyPresenter ----

void BuyCurrencyPresenter::Construct(IBuyCurrencyView& view, IBuyWindowModel& model,
                                     Engine::Named<IBuyWindowPresenter, "CurrencyBuy"> buyWindowPresenter) {
    // The name picks the currency window's presenter among the buy windows. It is used to close
    // that window after a success.
    _view = &view;
    _model = &model;
    _buyWindowPresenter = &buyWindowPresenter.Get();
}

// The currency record gives the title, label and icon, while the count comes from the bundle's
// first item, because the record describes the kind and not the quantity.
void BuyCurrencyPresenter::CreateItem(IStoreBundleModel& model) {
    model.Initialize();
    const auto& records = model.GetItemBalanceList();
    _currency = records.empty() ? nullptr : std::dynamic_pointer_cast<DataContainers::CurrencyServerData>(records[0]);
    const auto& items = model.GetItemsList();
    _count = !items.empty() && items[0] ? items[0]->GetCount() : 0;
    if (!_currency || !_view) {
        KLogger::LogWarning("BuyCurrencyPresenter: the bundle's first item is no currency; nothing is drawn");
        if (_view) {
            // The window is reused: the last bundle's currency must not show as what this one sells.
            _view->SetTitle("");
            _view->SetCount(_count);
            _view->SetData(nullptr);
        }
        return;
    }
    _view->SetTitle(_currency->NameId);
    _view->SetCount(_count);
    _view->SetPriceType(_currency->PriceType);
    _view->SetData(_currency);
}

// The flight is prepared before it is played, and the window then closes at once without waiting
// for it to end.
void BuyCurrencyPresenter::Success() {
    if (_view && _currency) {
        _view->InitAnimation(*_currency, _count, _spawnTransform.Get());
        _view->PlayAnimation();
    }
    if (_buyWindowPresenter) {
        // Buy has set CanBeClosed by now, so the request is not turned down.
        _buyWindowPresenter->CloseWindow();
    }
}

// ---- controllers ----

void StoreBuyController::Construct(DataContainers::IStoreBundleDataContainer& storeBundleDataContainer,
                                   StoreBundlePresenter& storeBundlePresenter) {
    _storeBundleDataContainer = &storeBundleDataContainer;
    _storeBundlePresenter = &storeBundlePresenter;
}

// Plays the tile's purchase animation after the window closes. A window serves several tiles, so
// the id must match, and the profile data must say the bundle is purchased; closing without buying
// plays nothing.
void StoreBuyController::ItemBuyWindowClosedHandler(const DataContainers::IStoreBundleData& bundle) {
    StoreBundlePresenter* tile = _storeBundlePresenter.Get();
    const auto mine = tile ? tile->GetData() : nullptr;
    if (!mine || mine->GetId() != bundle.GetId() || !_storeBundleDataContainer) {
        return;
    }
    if (const auto purchased = _storeBundleDataContainer->GetBundlePurchasedData(bundle.GetId());
        purchased && purchased->GetPurchased()) {
        tile->PlayPurchaseAnimation();
    }
}

void StoreWindowBundleBuyController::SetWindow(IBuyWindowPresenter& window) {
    _buyWindowPresenter = &window;
    // The handler belongs to the base class, and OnDestroy removes it by the same object and
    // method.
    window.OnWindowClosed() += {this, &StoreBuyController::ItemBuyWindowClosedHandler};
}

void StoreWindowBundleBuyController::OnDestroy() {
    if (_buyWindowPresenter) {
        _buyWindowPresenter->OnWindowClosed() -= {this, &StoreBuyController::ItemBuyWindowClosedHandler};
        _buyWindowPresenter = nullptr;
    }
}

void StoreWindowBundleBuyController::Buy() {
    StoreBundlePresenter* tile = _storeBundlePresenter.Get();
    if (!tile || !_buyWindowPresenter) {
        return;
    }
    // Filled before it opens, so the former bundle is not seen.
    _buyWindowPresenter->SetData(tile->Model());
    _buyWindowPresenter->OpenWindow();
}

// The window may be null: in-app bundles are bought without it, and Buy then does nothing for the
// others.
void StoreCurrencyBundleBuyController::SetSystems(IBuySystem& buySystem, IBuyWindowPresenter* currencyWindow,
                                                  IPlayerClientDataAdapter& playerClientDataAdapter) {
    _buySystem = &buySystem;
    _playerClientDataAdapter = &playerClientDataAdapter;
    _buyWindowPresenter = currencyWindow;
    _buySystem->OnComplete() += {this, &StoreCurrencyBundleBuyController::PurchaseCompleteHandler};
    if (_buyWindowPresenter) {
        _buyWindowPresenter->OnWindowClosed() += {this, &StoreBuyController::ItemBuyWindowClosedHandler};
    }
}

void StoreCurrencyBundleBuyController::OnDestroy() {
    if (_buySystem) {
        _buySystem->OnComplete() -= {this, &StoreCurrencyBundleBuyController::PurchaseCompleteHandler};
        _buySystem = nullptr;
    }
    if (_buyWindowPresenter) {
        _buyWindowPresenter->OnWindowClosed() -= {this, &StoreBuyController::ItemBuyWindowClosedHandler};
        _buyWindowPresenter = nullptr;
    }
}

// Reads zero while no player data is set.
int StoreCurrencyBundleBuyController::GemBalance() const {
    return _playerClientDataAdapter ? _playerClientDataAdapter->Gems().Value() : 0;
}

// An in-app bundle is bought straight from the tile; any other goes through the currency window,
// whose own buy button starts the purchase.
void StoreCurrencyBundleBuyController::Buy() {
    StoreBundlePresenter* tile = _storeBundlePresenter.Get();
    const auto bundle = tile ? tile->GetData() : nullptr;
    if (!bundle || !_buySystem) {
        return;
    }
    // Marks the coming purchase as pressed by the player, so its success is not taken for a
    // restored one.
    _autoBuy = false;
    if (bundle->GetIsIap()) {
        // The flying gems start from the balance before the purchase.
        _initialCount = GemBalance();
        _restore = false;
        // Prepared before Buy, as the outcome may arrive during that call and the success
        // animation needs its data.
        PrepareFlight(false);
        _buySystem->Buy(bundle->GetId());
        return;
    }
    if (_buyWindowPresenter) {
        _buyWindowPresenter->SetData(tile->Model());
        // Only a currency presenter has a flight to start. The spot is set on each press because
        // the window is shared, and the currency must fly from this tile.
        if (auto* currency = dynamic_cast<BuyCurrencyPresenter*>(_buyWindowPresenter->GetItemPresenter())) {
            currency->SetSpawnTransform(&Engine::RectOf(gameObject()));
        }
        _buyWindowPresenter->OpenWindow();
    }
}

// Hands the view the currency, the count and the starting balance. Set _initialCount first, as it
// is read here. A bundle without items flies a count of zero, and a first record that is no
// currency is passed as null.
void StoreCurrencyBundleBuyController::PrepareFlight(bool restore) {
    StoreBundlePresenter* tile = _storeBundlePresenter.Get();
    auto* view = GetComponent<IStoreBundleBuyView>();
    const auto bundle = tile ? tile->GetData() : nullptr;
    if (!view || !bundle) {
        return;
    }
    const auto& items = bundle->GetItemList();
    const int count = !items.empty() && items[0] ? items[0]->GetCount() : 0;
    const StoreBundleModel* model = tile->Model();
    const auto* currency =
        model && !model->GetItemBalanceList().empty()
            ? dynamic_cast<const DataContainers::CurrencyServerData*>(model->GetItemBalanceList()[0].get())
            : nullptr;
    // The view is initialized before it receives the animation's data.
    view->InitView();
    view->PrepareCurrencyAnimation(currency, count, _initialCount, restore);
}

void StoreCurrencyBundleBuyController::PurchaseCompleteHandler(const std::string& id, BuyState state) {
    StoreBundlePresenter* tile = _storeBundlePresenter.Get();
    const auto bundle = tile ? tile->GetData() : nullptr;
    if (!bundle || bundle->GetId() != id) {
        return;
    }
    // The sound plays for both kinds of bundle, so it stands before the in-app check.
    if (state == BuyState::Success) {
        if (UISoundPlayer* player = _soundPlayer.Get()) {
            player->Play(_purchaseSound);
        }
    }
    // For game-currency bundles the window's item presenter plays the flight; doing it here as
    // well would show it twice.
    if (!bundle->GetIsIap()) {
        return;
    }
    switch (state) {
    case BuyState::Need:
        break;
    case BuyState::Failed:
        ++_failures;
        if (auto* view = GetComponent<IStoreBundleBuyView>()) {
            view->PlayFailedAnimation();
        }
        break;
    case BuyState::Success:
        if (_autoBuy) {
            // A restored purchase: the gems are credited already.
            const auto& items = bundle->GetItemList();
            // The count is taken off again to find where the counter starts: a balance of 500
            // after a restored 80 starts from 420.
            _initialCount = GemBalance() - (!items.empty() && items[0] ? items[0]->GetCount() : 0);
            _restore = true;
            PrepareFlight(true);
        }
        ++_successes;
        if (auto* view = GetComponent<IStoreBundleBuyView>()) {
            view->PlaySuccessAnimation();
        }
        break;
    default:
        throw std::out_of_range("state");
    }
    // From here on a completion without a new press counts as restored; the next press sets it
    // back to false.
    _autoBuy = true;
}

} // namespace VT::Shop
