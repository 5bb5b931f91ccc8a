/*
 * Tells the container where the parts of a buy window come from. The unnamed interfaces resolve to
 * components on the object that asks, so one set of bindings serves several windows, each getting
 * its own parts. The windows themselves are bound as named instances.
 */
#include "menu/shop/purchase/BuyWindowInstaller.h"

#include "core/util/KLogger.h"
#include "engine/di/DiContainer.h"
#include "menu/cards/views/CardBuyAnimation.h"
#include "menu/shop/purchase/BuyCardWindow.h"
#include "menu/shop/purchase/BuyItemViews.h"
#include "menu/shop/purchase/BuyWindow.h"

namespace VT::Shop {

void BuyWindowInstaller::InstallBindings() {
    Engine::DiContainer& container = Container();
    container.Bind<IBuyItemPresenter>().FromComponentOnAsker();
    container.Bind<IResultHandlerPresenter>().FromComponentOnAsker();
    container.Bind<IBuyWindowView>().FromComponentOnAsker();
    container.Bind<IBuyWindowModel>().FromComponentOnAsker();
    container.Bind<MainMenuClasses::View::BaseItemClasses::ICardBuyAnimation>().FromComponentOnAsker();
    container.Bind<IBuyCardView>().FromComponentOnAsker();
    container.Bind<IBuyCurrencyView>().FromComponentOnAsker();
    container.Bind<IBuyChestView>().FromComponentOnAsker();
    // An unset window is logged and its name stays unbound, while the windows after it are still
    // bound.
    const auto named = [&container](const char* id, const Engine::Ref<BuyWindowPresenter>& window) {
        if (BuyWindowPresenter* live = window.Get()) {
            container.Bind<IBuyWindowPresenter>().WithId(id).FromInstance(*live);
        } else {
            KLogger::LogError(std::string("BuyWindowInstaller: no window for ") + id);
        }
    };
    named("CardBuy", _cardBuyWindowPresenter);
    // This name must match the one BuyCurrencyPresenter::Construct asks for.
    named("CurrencyBuy", _currencyBuyWindowPresenter);
    named("ChestBuy", _chestBuyWindowPresenter);
}

} // namespace VT::Shop
