/*
 * Declares the contracts between the shop's windows, the platform store and analytics, and the
 * component that joins them. A caller gives Buy an id and gets no return value; the result reaches
 * OnComplete listeners with that id, while OnActive tells when the shop is busy. The buy system in
 * turn listens to the in-app interface for completions and restores. The reporter events carry the
 * bundle itself, which is what the analytics component builds its properties from.
 */
#pragma once

// The one road of a store bundle purchase in the main menu: game-currency bundles through the profile's store
// operation, platform-store bundles through the in-app store; outcomes are told only by events.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/di/MonoInstaller.h"
#include "engine/reflect/HandlerList.h"
#include "menu/shell/home/MenuUnits.h"
#include "sdk/store/AppStore.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace VT {
class IPlayerClientDataAdapter;
class IRegistryDataAdapter;
} // namespace VT

namespace VT::DataContainers {
class IStoreBundleDataContainer;
}

namespace VT::Shop {

// Need means the balance was short and more currency could complete the purchase; Failed covers
// every other refusal.
enum class BuyState : std::int32_t { Success = 0, Failed = 1, Need = 2 };
// A platform-store purchase has no Need; the buy system maps Success to Success and anything else
// to Failed.
enum class IAPBuyState : std::int32_t { Success = 0, Failed = 1 };

const char* ToText(BuyState state);

// The events are shared by all purchases, so a listener must compare the id with its own bundle
// before it acts.
class IBuySystem {
public:
    virtual ~IBuySystem() = default;
    virtual Engine::Event<void(bool)>& OnActive() = 0;
    virtual Engine::Event<void(const std::string& id, BuyState state)>& OnComplete() = 0;
    // The outcome may be raised before this returns, so a caller sets its own state first.
    virtual void Buy(const std::string& id) = 0;
};

// Adds the start of a purchase to the base reporter, which the menu binds on its own.
class IPurchaseReporter : public Shell::IPurchaseReporter {
public:
    virtual Engine::Event<void(const DataContainers::IStoreBundleData&)>& OnPurchaseStarted() = 0;
};

class IIAPSystem {
public:
    // Deleting through the interface is allowed.
    virtual ~IIAPSystem() = default;
    virtual Engine::Event<void(bool)>& OnActive() = 0;
    virtual Engine::Event<void(const std::string& id, IAPBuyState state)>& OnCompleted() = 0;
    virtual Engine::Event<void(const std::string& id)>& OnRestoreStarted() = 0;
    virtual Engine::Event<void(Sdk::PurchaseFailureReason)>& OnFailed() = 0;
    // Asked before Purchase; without a connection the buy system reports Failed and Purchase is
    // not called.
    virtual bool IsConnected() const = 0;
    virtual void Purchase(std::shared_ptr<DataContainers::IStoreBundleData> bundle) = 0;
};

// Holds the active purchases and the busy flag. Several bundles may be in progress at once, and
// the flag falls only when the last one ends.
class BuySystem : public Engine::MonoBehaviour, public IBuySystem, public IPurchaseReporter {
public:
    // Keeps plain pointers to all three arguments, so they must outlive their use here. May be
    // called again: the handlers move to the new in-app system.
    void Construct(IIAPSystem& iapSystem, IPlayerClientDataAdapter& playerClientDataAdapter,
                   DataContainers::IStoreBundleDataContainer& storeBundleDataContainer);

    Engine::Event<void(bool)>& OnActive() override { return _onActive; }
    Engine::Event<void(const std::string& id, BuyState state)>& OnComplete() override { return _onComplete; }
    void Buy(const std::string& id) override;
    Engine::Event<void(const DataContainers::IStoreBundleData&)>& OnPurchaseStarted() override {
        return _onPurchaseStarted;
    }
    Engine::Event<void(bool success, const DataContainers::IStoreBundleData& bundle)>& OnPurchaseCompleted() override {
        return _onPurchaseCompleted;
    }

    bool IsActive() const { return _isActive; }

protected:
    void OnDestroy() override;

private:
    void SetActive(bool value);
    void BuyBundle(const std::shared_ptr<DataContainers::IStoreBundleData>& bundle);
    void OnGameCurrencyResult(const std::shared_ptr<DataContainers::IStoreBundleData>& bundle, bool success,
                              float needAmount);
    // Raises OnComplete first, then the completed event on success, and only then takes the bundle
    // off the active list.
    void NotifyCompletion(const std::shared_ptr<DataContainers::IStoreBundleData>& bundle, BuyState state);
    void OnCompletedIAPHandler(const std::string& id, IAPBuyState state);
    void OnIapRestoreStarted(const std::string& id);

    Engine::Event<void(bool)> _onActive;
    Engine::Event<void(const std::string& id, BuyState state)> _onComplete;
    Engine::Event<void(const DataContainers::IStoreBundleData&)> _onPurchaseStarted;
    Engine::Event<void(bool success, const DataContainers::IStoreBundleData& bundle)> _onPurchaseCompleted;
    bool _isActive = false;
    // Non-null also means that this object's handlers are attached to it.
    IIAPSystem* _iapSystem = nullptr;
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    DataContainers::IStoreBundleDataContainer* _storeBundleDataContainer = nullptr;
    // Holds the bundles alive while their purchases run; a bundle bought twice is listed twice.
    std::vector<std::shared_ptr<DataContainers::IStoreBundleData>> _activePurchases;
};

// Turns a purchase's start and its successful end into "purchase" analytics events.
class BuySystemAnalytics : public Engine::MonoBehaviour {
public:
    // The step values and the offer types below are sent as they stand, so changing one changes
    // the logged data.
    static constexpr const char* START_STEP = "2";
    static constexpr const char* END_STEP = "3";
    static constexpr const char* EVENT_ID = "purchase";
    static constexpr const char* SPECIAL_OFFER_TYPE = "server";
    static constexpr const char* CARD_OFFER_TYPE = "card";
    static constexpr const char* CHEST_OFFER_TYPE = "lootbox";
    static constexpr const char* GOLD_OFFER_TYPE = "gold";
    static constexpr const char* GEM_OFFER_TYPE = "ruby";

    void SetRegistryDataAdapter(IRegistryDataAdapter& registryDataAdapter);
    // The offer type of a bundle: its single item's kind, or "server" for several items.
    std::string OfferType(DataContainers::IStoreBundleData& bundle) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Send(const std::string& step, DataContainers::IStoreBundleData& bundle);

    // Stays null when this object has no buy system. Not owned.
    IPurchaseReporter* _purchaseReporter = nullptr;
    // While this is null, each bundle's offer type is "server".
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
};

} // namespace VT::Shop
