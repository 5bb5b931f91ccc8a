/*
 * Declares the generator that makes and removes temporary gold bundles, and the presenter that
 * offers them in dialogs and follows their purchase. The presenter keeps one request per offered
 * bundle, and the buy system's completion event leads back to it through the bundle id. Both
 * classes are components that get their dependencies through Construct, which has to run before
 * they can offer anything.
 */
#pragma once

// A lack of gold is offered as a one-off bundle of exactly the missing gold for gems; a lack of gems leads to
// the store's gem packs.

#include "engine/core/InterfaceRef.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/di/Inject.h"
#include "menu/shop/purchase/BuySystem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VT::Shell {
class IQuickBuyHintPresenter;
}

namespace VT::Shop {

class IStoreWindowPresenter;

// Creation and removal belong together: whoever takes a bundle from the first method hands it back
// to the second when its purchase is over.
class ICurrencyGenerator {
public:
    virtual ~ICurrencyGenerator() = default;
    // The price is in gems, the amount in gold, and the reason is stored as the ReasonItemId of
    // the bundle's analytics record. The result may be null, so callers must check it.
    virtual std::shared_ptr<DataContainers::IStoreBundleData> GetGoldStoreBundleData(int price, int amount,
                                                                                     const std::string& reason) = 0;
    virtual void RemoveStoreBundleData(const DataContainers::IStoreBundleData& bundle) = 0;
};

class CurrencyGenerator : public Engine::MonoBehaviour, public ICurrencyGenerator {
public:
    void Construct(IRegistryDataAdapter& registryDataAdapter,
                   DataContainers::IStoreBundleDataContainer& storeBundleDataContainer);
    // Refused (logged, none) while the store data holds no gold pack.
    std::shared_ptr<DataContainers::IStoreBundleData> GetGoldStoreBundleData(int price, int amount,
                                                                             const std::string& reason) override;
    void RemoveStoreBundleData(const DataContainers::IStoreBundleData& bundle) override;

private:
    // Borrowed pointers, null until Construct; the methods check for that, so an early call yields
    // no bundle instead of a crash.
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    DataContainers::IStoreBundleDataContainer* _storeBundleDataContainer = nullptr;
};

class ILowCurrencyPresenter {
public:
    virtual ~ILowCurrencyPresenter() = default;
    virtual void ShowGoldNotification(int needAmount, const std::string& source, std::function<void()> onSuccess,
                                      std::function<void()> onFail, const std::string& reasonItemId) = 0;
    // onComplete runs on the button press, before the gem purchase is offered, so it does not mean
    // that gems were bought.
    virtual void ShowGemNotification(int needAmount, const std::string& source, std::function<void()> onComplete) = 0;
};

class LowCurrencyPresenter : public Engine::MonoBehaviour, public ILowCurrencyPresenter {
public:
    // One offered gold bundle, held from the moment its dialog is prepared until the buy system
    // reports its id. It shares ownership of the bundle, which keeps the price readable on
    // completion.
    struct CurrencyRequest {
        std::shared_ptr<DataContainers::IStoreBundleData> CurrencyStoreBundleData;
        std::string Source;
        // Runs when the bundle was bought.
        std::function<void()> OnSuccess;
        // Runs when the gems do not cover the price, just before the gem dialog opens.
        std::function<void()> OnFail;
    };

    // Localization keys, looked up each time a dialog is built. The gold description is a format
    // that receives the missing amount.
    std::string _notEnoughGoldTitleText = "UI_POPUP_NOT_ENOUGH_GOLD_TITLE";
    std::string _notEnoughGoldDescriptionText = "UI_POPUP_NOT_ENOUGH_GOLD_DESC";
    std::string _notEnoughGemsTitleText = "UI_POPUP_NOT_ENOUGH_GEMS_TITLE";
    std::string _notEnoughGemsDescriptionText = "UI_POPUP_NOT_ENOUGH_GEMS_DESC";
    std::string _notEnoughGemsButtonText = "UI_POPUP_NOT_ENOUGH_GEMS_BTN";
    // Used directly, not as a localization key: a price of 120 gives "120 <sprite=0>".
    std::string _priceFormat = "{0} <sprite=0>";

    void Construct(IPlayerClientDataAdapter& playerClientDataAdapter, IRegistryDataAdapter& registryDataAdapter,
                   ICurrencyGenerator& currencyGenerator, IBuySystem& buySystem,
                   IStoreWindowPresenter& storeWindowPresenter, Shell::IQuickBuyHintPresenter& quickBuyHintPresenter);

    void ShowGoldNotification(int needAmount, const std::string& source, std::function<void()> onSuccess,
                              std::function<void()> onFail, const std::string& reasonItemId) override;
    void ShowGemNotification(int needAmount, const std::string& source, std::function<void()> onComplete) override;

    // Gems for the missing gold, priced over the store data's gold packs.
    int GetGoldPrice(int needAmount) const;
    // A reference to the live list, which changes with each offer and completion; do not hold
    // iterators across those calls.
    const std::vector<CurrencyRequest>& Requests() const { return _requests; }

protected:
    void OnDestroy() override;

private:
    void OnBuyComplete(const std::string& id, BuyState state);

    // Plain pointers, unlike the references below: they are not cleared when their target goes, so
    // both adapters must outlive this presenter's use of them.
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    // Menu components the dialogs' buttons and the store's follow-up reach later: any may have gone by then.
    Engine::InterfaceRef<ICurrencyGenerator> _currencyGenerator;
    Engine::InterfaceRef<IBuySystem> _buySystem;
    Engine::InterfaceRef<IStoreWindowPresenter> _storeWindowPresenter;
    Engine::InterfaceRef<Shell::IQuickBuyHintPresenter> _quickBuyHintPresenter;
    std::vector<CurrencyRequest> _requests;
};

} // namespace VT::Shop
