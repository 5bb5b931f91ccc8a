#pragma once

// The two components between the in-app store and the shop: IAPSystem hands platform-store bundles to it and
// relays its restores, ProductInformer tells when it is connected and what its products cost. Both wait for
// the in-app store, which may come later than they do.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "menu/services/APData.h"
#include "menu/shop/purchase/BuySystem.h"

#include <memory>
#include <string>
#include <vector>

namespace VT::Model {
class APData;
}

namespace VT::Shop {

class IProductInformer {
public:
    virtual ~IProductInformer() = default;
    virtual Engine::Event<void(bool)>& OnConnected() = 0;
    virtual bool APDataIsConnected() const = 0;
    virtual bool APDataIsNull() const = 0;
    // Both throw std::invalid_argument for a product the store does not list.
    virtual float GetPrice(const std::string& productId) const = 0;
    virtual std::string GetIsoCode(const std::string& productId) const = 0;
};

class IAPSystem : public Engine::MonoBehaviour, public IIAPSystem {
public:
    Engine::Event<void(bool)>& OnActive() override { return _onActive; }
    Engine::Event<void(const std::string& id, IAPBuyState state)>& OnCompleted() override { return _onCompleted; }
    Engine::Event<void(const std::string& id)>& OnRestoreStarted() override { return _onRestoreStarted; }
    Engine::Event<void(Sdk::PurchaseFailureReason)>& OnFailed() override { return _onFailed; }
    bool IsConnected() const override;
    void Purchase(std::shared_ptr<DataContainers::IStoreBundleData> bundle) override;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Subscribe(Model::APData& store);
    void Unsubscribe();
    void EndUnfinishedRestore(const std::string& id);
    void OnAPDataRestoreStarted(const std::string& id);
    void OnAPDataRestoreCompleted(const std::string& id);
    void OnAPDataPurchaseFailing(const Model::APData::Result& result);
    void Finish(const std::string& id, bool success);
    bool IsBuying(const std::string& id) const;

    Engine::Event<void(bool)> _onActive;
    Engine::Event<void(const std::string& id, IAPBuyState state)> _onCompleted;
    Engine::Event<void(const std::string& id)> _onRestoreStarted;
    Engine::Event<void(Sdk::PurchaseFailureReason)> _onFailed;
    Engine::Ref<Model::APData> _store;
    // Restores the in-app store started and has not completed: a run that ends leaves them failed.
    std::vector<std::string> _openRestores;
    // Bundles whose purchase this run started and whose result has not come.
    std::vector<std::string> _buying;
    // The product of each bundle in _buying, at the same place.
    std::vector<std::string> _buyingProducts;
};

class ProductInformer : public Engine::MonoBehaviour, public IProductInformer {
public:
    Engine::Event<void(bool)>& OnConnected() override { return _onConnected; }
    bool APDataIsConnected() const override;
    bool APDataIsNull() const override;
    float GetPrice(const std::string& productId) const override;
    std::string GetIsoCode(const std::string& productId) const override;

protected:
    void Update() override;

private:
    Sdk::StoreProduct Product(const std::string& productId) const;

    Engine::Event<void(bool)> _onConnected;
    bool _told = false;
};

} // namespace VT::Shop
