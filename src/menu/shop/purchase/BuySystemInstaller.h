#pragma once

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

namespace Engine {
class DiContainer;
}

namespace VT::Shop {

class BuySystem;
class IAPSystem;
class ProductInformer;

// Publishes the buy system and the platform-store side to the menu's container: the buy system as the buy
// entry and the purchase reporter, the platform-store purchases and the product informer.
class BuySystemInstaller : public Engine::MonoInstaller {
public:
    Engine::Ref<BuySystem> _buySystem;
    Engine::Ref<IAPSystem> _iapSystem;
    Engine::Ref<ProductInformer> _productInformer;

    void InstallBindings() override;
    // The menu's side: the buy system as the purchase reporter the home screen's fireworks hear.
    void PublishToMenu(Engine::DiContainer& menu);
};

} // namespace VT::Shop
