/*
 * Checks three components and binds them as ready instances, then offers the buy system to a
 * second container through a separate call.
 */
#include "menu/shop/purchase/BuySystemInstaller.h"

#include "core/util/KLogger.h"
#include "engine/di/DiContainer.h"
#include "menu/shell/home/MenuUnits.h"
#include "menu/shop/purchase/BuySystem.h"
#include "menu/shop/purchase/IAPSystem.h"

namespace VT::Shop {

void BuySystemInstaller::InstallBindings() {
    Engine::DiContainer& container = Container();
    BuySystem* buySystem = _buySystem.Get();
    IAPSystem* iapSystem = _iapSystem.Get();
    ProductInformer* productInformer = _productInformer.Get();
    // All three are checked before the first binding, so the container gets the whole set or
    // nothing.
    if (!buySystem || !iapSystem || !productInformer) {
        KLogger::LogError("BuySystemInstaller: the buy system, the platform-store purchases or the product "
                          "informer is missing");
        return;
    }
    container.Bind<IBuySystem, IPurchaseReporter>().To<BuySystem>().FromInstance(*buySystem);
    container.Bind<IIAPSystem>().To<IAPSystem>().FromInstance(*iapSystem);
    container.Bind<IProductInformer>().To<ProductInformer>().FromInstance(*productInformer);
}

// Binds only the base reporter interface, in the container passed in; without a buy system it
// binds nothing and logs nothing.
void BuySystemInstaller::PublishToMenu(Engine::DiContainer& menu) {
    if (BuySystem* buySystem = _buySystem.Get()) {
        menu.Bind<Shell::IPurchaseReporter>().To<BuySystem>().FromInstance(*buySystem);
    }
}

} // namespace VT::Shop
