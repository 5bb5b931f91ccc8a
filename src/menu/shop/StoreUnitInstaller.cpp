/*
 * Registers the store's parts by interface, first in the unit's own container and then, for the
 * few the menu needs, in the menu's. InstallBindings binds components that already exist, parts to
 * be found on the object that asks, and one tip presenter the container makes itself.
 * PublishToMenu offers the same window objects under the shell's interfaces and fetches the tip
 * from the unit's container on demand. Both read the reference fields, which AddStore fills
 * beforehand.
 */
#include "menu/shop/StoreUnitInstaller.h"

#include "core/util/KLogger.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "menu/shell/home/MenuUnits.h"
#include "menu/shop/daily_offers/CustomizationOffers.h"
#include "menu/shop/purchase/LowCurrency.h"
#include "menu/shop/purchase/PurchaseBlocking.h"
#include "menu/shop/store/StoreBundleAnimations.h"
#include "menu/shop/store/StoreCurrencyBundleBuyView.h"
#include "menu/shop/store/StoreFactories.h"
#include "menu/shop/store/StoreItemViews.h"
#include "menu/shop/store/StoreTileCompanions.h"
#include "menu/shop/store/StoreTomesInfo.h"
#include "menu/shop/store/StoreWindow.h"

namespace VT::Shop {

// The six references checked at the start are required, and without them nothing is bound.
// Sections, the customization section and the tomes model may be absent, and then just their own
// binding is left out.
void StoreUnitInstaller::InstallBindings() {
    Engine::DiContainer& container = Container();
    StoreWindowView* view = _storeWindowView.Get();
    StoreDataHandlerModel* data = _storeDataHandlerModel.Get();
    LowCurrencyPresenter* lowCurrency = _lowCurrencyPresenter.Get();
    StoreWindowPresenter* window = _storeWindowPresenter.Get();
    BundleFactoryContainer* bundles = _bundleFactoryContainer.Get();
    ItemFactoryContainer* items = _itemFactoryContainer.Get();
    if (!view || !data || !lowCurrency || !window || !bundles || !items) {
        KLogger::LogError("StoreUnitInstaller: the store window, its data, the low-currency dialogs or a factory "
                          "container is missing");
        return;
    }
    container.Bind<IStoreWindowView>().To<StoreWindowView>().FromInstance(*view);
    container.Bind<IStoreDataHandlerModel>().To<StoreDataHandlerModel>().FromInstance(*data);
    // All four sections share one interface, so the id tells them apart, and whoever asks must use
    // the same text. For example, "GemSection" yields the section held in _gemSection.
    const std::pair<const char*, StoreSectionPresenter*> sections[] = {{"DailyOfferSection", _dailyOfferSection.Get()},
                                                                       {"ChestSection", _chestSection.Get()},
                                                                       {"GemSection", _gemSection.Get()},
                                                                       {"GoldSection", _goldSection.Get()}};
    for (const auto& [id, section] : sections) {
        if (section) {
            container.Bind<IStoreSectionPresenter>().To<StoreSectionPresenter>().WithId(id).FromInstance(*section);
        } else {
            // A missing section is logged and the loop goes on, so the remaining ones are still
            // bound.
            KLogger::LogError(std::string("StoreUnitInstaller: the section ") + id + " is missing");
        }
    }
    // The owner reference shows whether the customization section still exists;
    // _customizationSection is used only after that check.
    if (_customizationSectionOwner.Get()) {
        container.Bind<Customization::ICustomizationSectionPresenter>()
            .WithId("CustomizationSection")
            .FromInstance(*_customizationSection);
    }
    // The parts a section, tile or item takes from its own object.
    container.Bind<IStoreSectionView>().FromComponentOnAsker();
    container.Bind<IStoreBundleView>().FromComponentOnAsker();
    container.Bind<IStoreBundleModel>().FromComponentOnAsker();
    container.Bind<IStoreBuyController>().FromComponentOnAsker();
    container.Bind<IStoreBundleAnimation>().FromComponentOnAsker();
    container.Bind<IStoreBundleContextModel>().FromComponentOnAsker();
    container.Bind<IStoreBundleBuyView>().FromComponentOnAsker();
    container.Bind<IStoreBundleTitleView>().FromComponentOnAsker();
    container.Bind<IBundleFactoryContainer>().To<BundleFactoryContainer>().FromInstance(*bundles);
    container.Bind<IStoreTomesInfoView>().FromComponentOnAsker();
    if (StoreTomesInfoModel* tomes = _storeTomesInfoModel.Get()) {
        container.Bind<IStoreTomesInfoModel>().To<StoreTomesInfoModel>().FromInstance(*tomes);
    }
    container.Bind<ICurrencyGenerator>().FromComponentOnAsker();
    container.Bind<ILowCurrencyPresenter>().To<LowCurrencyPresenter>().FromInstance(*lowCurrency);
    container.Bind<IStoreWindowPresenter>().To<StoreWindowPresenter>().FromInstance(*window);
    container.Bind<IBundleItemCreator>().FromComponentOnAsker();
    container.Bind<IStoreHighlightController>().FromComponentOnAsker();
    container.Bind<IItemFactoryContainer>().To<ItemFactoryContainer>().FromInstance(*items);
    container.Bind<IItemView>().FromComponentOnAsker();
    container.Bind<IStoreContextPresenter>().FromComponentOnAsker();
    container.Bind<IUIBlockerView>().FromComponentOnAsker();
    // One instance for the whole container, so the menu, which resolves it through PublishToMenu,
    // gets the same tip as the unit's parts.
    container.Bind<IStoreTipPresenter>().To<StoreTipPresenter>().AsSingle();
}

// Must be called with the unit's context already on this object, because the context is looked up
// here and not when the tip is asked for.
void StoreUnitInstaller::PublishToMenu(Engine::DiContainer& menu) {
    if (StoreWindowPresenter* window = _storeWindowPresenter.Get()) {
        menu.Bind<Shell::IStoreWindowPresenter>().To<StoreWindowPresenter>().FromInstance(*window);
    }
    if (StoreWindowView* view = _storeWindowView.Get()) {
        menu.Bind<Shell::IStoreWindowView>().To<StoreWindowView>().FromInstance(*view);
    }
    // The tip is the unit's own, made by its container once the unit is installed.
    menu.Bind<IStoreTipPresenter>().FromMethod(
        [unit = Engine::Ref<Engine::UnitContext>(
             gameObject().GetComponent<Engine::UnitContext>())]() -> IStoreTipPresenter* {
            // Runs when the tip is resolved, not when it is published, so the unit's container
            // need not exist at publishing time. The result is null if the context is gone or has
            // no container yet.
            Engine::UnitContext* live = unit.Get();
            Engine::DiContainer* container = live ? live->Container() : nullptr;
            return container ? container->Resolve<IStoreTipPresenter>() : nullptr;
        });
}

} // namespace VT::Shop
