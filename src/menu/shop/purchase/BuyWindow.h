#pragma once

// The modal buy window of an item sold for game currency: it shows the item and its price, buys through the buy
// system, plays the item's success, and on a shortfall hands over to the low-currency dialogs; after a gold
// top-up it buys again by itself. Also the tile controllers that open it or buy at once.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "engine/ui/RectTransform.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shop/purchase/BuyItemViews.h"
#include "menu/shop/purchase/BuySystem.h"
#include "menu/shop/purchase/LowCurrency.h"
#include "menu/shop/store/StoreWindow.h"

#include <functional>
#include <memory>
#include <string>

namespace Engine {
class GameObject;
class RectTransform;
class Text;
} // namespace Engine

namespace VT::Shell {
class IWindowAnimator;
}

namespace VT::DataContainers {
class ChestServerData;
class CurrencyServerData;
class IStoreBundleDataContainer;
} // namespace VT::DataContainers

namespace VT::Shop {

class IBuyItemPresenter {
public:
    virtual ~IBuyItemPresenter() = default;
    virtual void CreateItem(IStoreBundleModel& model) = 0;
    virtual void Prepare() = 0;
    virtual void Success() = 0;
    virtual void Fail() = 0;
    virtual void Dispose() = 0;
};

class IBuyWindowModel {
public:
    virtual ~IBuyWindowModel() = default;
    // Throws std::invalid_argument for a price type other than gold or gems.
    virtual float CalculateRequiredAmount() const = 0;
    virtual std::shared_ptr<DataContainers::IStoreBundleData> GetData() const = 0;
    virtual void SetModel(IStoreBundleModel* model) = 0;
    virtual IStoreBundleModel* GetModel() const = 0;
};

class IResultHandlerPresenter {
public:
    virtual ~IResultHandlerPresenter() = default;
    virtual void NeedMore(std::function<void()> onSuccess, std::function<void()> onFail) = 0;
    virtual void Success() = 0;
};

class IBuyWindowView {
public:
    virtual ~IBuyWindowView() = default;
    virtual Engine::Event<void()>& OnClosed() = 0;
    virtual Engine::Event<void()>& OnCloseButtonPressed() = 0;
    virtual Engine::Event<void()>& OnBuyButtonPressed() = 0;
    virtual void OpenWindow() = 0;
    virtual void CloseWindow() = 0;
    virtual void SetPrice(float price, DataContainers::PriceType priceType) = 0;
};

class IBuyWindowPresenter {
public:
    virtual ~IBuyWindowPresenter() = default;
    virtual Engine::Event<void(const DataContainers::IStoreBundleData&)>& OnWindowClosed() = 0;
    virtual void SetData(IStoreBundleModel* model) = 0;
    virtual std::shared_ptr<DataContainers::IStoreBundleData> GetData() const = 0;
    virtual IBuyItemPresenter* GetItemPresenter() const = 0;
    virtual void Buy() = 0;
    virtual void CloseWindow() = 0;
    virtual void OpenWindow() = 0;
    virtual bool IsOpened() const = 0;
};

class BuyWindowModel : public Engine::MonoBehaviour, public IBuyWindowModel, public Engine::IInjectable {
    VT_INJECTABLE(BuyWindowModel);

public:
    void Construct(IPlayerClientDataAdapter& playerClientDataAdapter) {
        _playerClientDataAdapter = &playerClientDataAdapter;
    }
    float CalculateRequiredAmount() const override;
    std::shared_ptr<DataContainers::IStoreBundleData> GetData() const override;
    void SetModel(IStoreBundleModel* model) override { _bundleModel = model; }
    IStoreBundleModel* GetModel() const override { return _bundleModel; }

private:
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    IStoreBundleModel* _bundleModel = nullptr;
};

class ResultHandlerPresenter : public Engine::MonoBehaviour,
                               public IResultHandlerPresenter,
                               public Engine::IInjectable {
    VT_INJECTABLE(ResultHandlerPresenter);

public:
    void Construct(IBuyWindowModel& model, ILowCurrencyPresenter& lowCurrencyPresenter) {
        _model = &model;
        _lowCurrencyPresenter = &lowCurrencyPresenter;
    }
    void NeedMore(std::function<void()> onSuccess, std::function<void()> onFail) override;
    void Success() override {}

private:
    IBuyWindowModel* _model = nullptr;
    ILowCurrencyPresenter* _lowCurrencyPresenter = nullptr;
};

// The window's face; registered with the menu's windows while shown.
class BuyWindowView : public Engine::MonoBehaviour, public IBuyWindowView, public Shell::IRegisteringWindow {
public:
    // The price label and the icons beside it, editor-set; an unset one is skipped.
    Engine::Ref<Engine::Text> _priceText;
    std::string _priceFormat;
    Engine::Ref<Engine::GameObject> _goldContainer;
    Engine::Ref<Engine::GameObject> _gemContainer;

    Engine::Event<void()>& OnClosed() override { return _onClosed; }
    Engine::Event<void()>& OnCloseButtonPressed() override { return _onCloseButtonPressed; }
    Engine::Event<void()>& OnBuyButtonPressed() override { return _onBuyButtonPressed; }
    void OpenWindow() override;
    void CloseWindow() override;
    // Throws std::out_of_range ("priceType") for a quest point price.
    void SetPrice(float price, DataContainers::PriceType priceType) override;
    bool CanBeHided() const override { return true; }
    void HideWindow() override { CloseWindow(); }

    // The editor-wired ends: the hide's end, and the two buttons.
    void WindowClosed() { _onClosed.Invoke(); }
    void CloseButtonPressed() { _onCloseButtonPressed.Invoke(); }
    void BuyButtonPressed() { _onBuyButtonPressed.Invoke(); }

private:
    // The window's show and hide animator on the same object, when there is one.
    Shell::IWindowAnimator* Animator() const;

    Engine::Event<void()> _onClosed;
    Engine::Event<void()> _onCloseButtonPressed;
    Engine::Event<void()> _onBuyButtonPressed;
};

class BuyWindowPresenter : public Engine::MonoBehaviour, public IBuyWindowPresenter, public Engine::IInjectable {
    VT_INJECTABLE(BuyWindowPresenter);

public:
    bool CanBeClosed = true;

    void Construct(IBuyItemPresenter& buyItemPresenter, IBuySystem& buySystem,
                   IResultHandlerPresenter& resultHandlerPresenter, IBuyWindowModel& model, IBuyWindowView& view);

    Engine::Event<void(const DataContainers::IStoreBundleData&)>& OnWindowClosed() override { return _onWindowClosed; }
    void SetData(IStoreBundleModel* model) override;
    std::shared_ptr<DataContainers::IStoreBundleData> GetData() const override { return _model->GetData(); }
    IBuyItemPresenter* GetItemPresenter() const override { return _buyItemPresenter; }
    void Buy() override;
    void CloseWindow() override;
    void OpenWindow() override;
    bool IsOpened() const override { return _isOpened; }
    // A press is taken only while no purchase of the window is in flight.
    bool IsBuying() const { return _buying; }

protected:
    void OnDestroy() override;

private:
    void PurchaseComplete(const std::string& id, BuyState state);
    void WindowClosed();

    IBuyItemPresenter* _buyItemPresenter = nullptr;
    IBuySystem* _buySystem = nullptr;
    IResultHandlerPresenter* _resultHandlerPresenter = nullptr;
    IBuyWindowModel* _model = nullptr;
    IBuyWindowView* _view = nullptr;
    Engine::Event<void(const DataContainers::IStoreBundleData&)> _onWindowClosed;
    bool _isOpened = false;
    bool _buying = false;
};

// A chest bought in the window opens in the chest harvest window once the window has closed.
class BuyChestPresenter : public Engine::MonoBehaviour, public IBuyItemPresenter, public Engine::IInjectable {
    VT_INJECTABLE(BuyChestPresenter);

public:
    static constexpr const char* DefaultPurchaseSound = "shop_buy_common";

    void Construct(IBuyChestView& view, IBuyWindowView& buyWindowView);
    void CreateItem(IStoreBundleModel& model) override;
    void Prepare() override {}
    void Success() override;
    void Fail() override {}
    void Dispose() override {}
    bool IsPurchased() const { return _isPurchased; }

protected:
    void OnDestroy() override;

private:
    void WindowClosed();

    IBuyChestView* _view = nullptr;
    IBuyWindowView* _buyWindowView = nullptr;
    std::shared_ptr<DataContainers::ChestServerData> _chestServerData;
    bool _isPurchased = false;
};

// Currency bought in the window flies from the tile to its counter; the window closes.
class BuyCurrencyPresenter : public Engine::MonoBehaviour, public IBuyItemPresenter, public Engine::IInjectable {
    VT_INJECTABLE(BuyCurrencyPresenter);

public:
    void Construct(IBuyCurrencyView& view, IBuyWindowModel& model,
                   Engine::Named<IBuyWindowPresenter, "CurrencyBuy"> buyWindowPresenter);
    void CreateItem(IStoreBundleModel& model) override;
    void Prepare() override {}
    void Success() override;
    void Fail() override {}
    void Dispose() override {}
    void SetSpawnTransform(Engine::RectTransform* spawn) { _spawnTransform = spawn; }
    int Count() const { return _count; }

private:
    IBuyCurrencyView* _view = nullptr;
    IBuyWindowModel* _model = nullptr;
    IBuyWindowPresenter* _buyWindowPresenter = nullptr;
    Engine::Ref<Engine::RectTransform> _spawnTransform;
    std::shared_ptr<DataContainers::CurrencyServerData> _currency;
    int _count = 0;
};

// The tile controllers: through a buy window (chests, cards, gold) or straight to the buy system (gem packs).
class StoreBuyController : public Engine::MonoBehaviour, public IStoreBuyController {
public:
    void Construct(DataContainers::IStoreBundleDataContainer& storeBundleDataContainer,
                   StoreBundlePresenter& storeBundlePresenter);
    void Buy() override {}
    void ItemBuyWindowClosedHandler(const DataContainers::IStoreBundleData& bundle);

protected:
    DataContainers::IStoreBundleDataContainer* _storeBundleDataContainer = nullptr;
    Engine::Ref<StoreBundlePresenter> _storeBundlePresenter;
};

class StoreWindowBundleBuyController : public StoreBuyController {
public:
    void SetWindow(IBuyWindowPresenter& window);
    void Buy() override;

protected:
    void OnDestroy() override;

private:
    IBuyWindowPresenter* _buyWindowPresenter = nullptr;
};

// One per kind of window-bought tile, each given its own window by the store unit.
class StoreCardBundleBuyController : public StoreWindowBundleBuyController {};
class StoreChestBundleBuyController : public StoreWindowBundleBuyController {};
class StoreCustomizationBuyController : public StoreWindowBundleBuyController {};

class StoreCurrencyBundleBuyController : public StoreBuyController {
public:
    // The tile's purchase sound, played through its sound player on every bought pack.
    std::string _purchaseSound;
    Engine::Ref<UISoundPlayer> _soundPlayer;

    void SetSystems(IBuySystem& buySystem, IBuyWindowPresenter* currencyWindow,
                    IPlayerClientDataAdapter& playerClientDataAdapter);
    void Buy() override;
    // The tile's buy view: what its flying gems start from and how the last purchase ended.
    int InitialCount() const { return _initialCount; }
    bool Restore() const { return _restore; }
    int Successes() const { return _successes; }
    int Failures() const { return _failures; }

protected:
    void OnDestroy() override;

private:
    void PurchaseCompleteHandler(const std::string& id, BuyState state);
    // The tile's flying gems, from the balance the purchase starts from.
    void PrepareFlight(bool restore);
    int GemBalance() const;

    IBuySystem* _buySystem = nullptr;
    IBuyWindowPresenter* _buyWindowPresenter = nullptr;
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    bool _autoBuy = true;
    int _initialCount = 0;
    bool _restore = false;
    int _successes = 0;
    int _failures = 0;
};

} // namespace VT::Shop
