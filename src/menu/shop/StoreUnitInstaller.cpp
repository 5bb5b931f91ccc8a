#include "menu/shop/StoreUnitInstaller.h"

#include "core/util/KLogger.h"
#include "engine/di/DiContainer.h"
#include "menu/shop/purchase/LowCurrency.h"
#include "menu/shop/store/StoreTileCompanions.h"
#include "menu/shop/store/StoreWindow.h"

namespace VT::Shop {

void StoreUnitInstaller::InstallBindings() {
    Engine::DiContainer& container = Container();
    LowCurrencyPresenter* lowCurrency = _lowCurrencyPresenter.Get();
    StoreWindowPresenter* window = _storeWindowPresenter.Get();
    if (!lowCurrency || !window) {
        KLogger::LogError("StoreUnitInstaller: the low-currency dialogs or the store window is missing");
        return;
    }
    container.Bind<ILowCurrencyPresenter>().To<LowCurrencyPresenter>().FromInstance(*lowCurrency);
    container.Bind<IStoreWindowPresenter>().To<StoreWindowPresenter>().FromInstance(*window);
    container.Bind<IStoreTipPresenter>().To<StoreTipPresenter>().AsSingle();
}

} // namespace VT::Shop
