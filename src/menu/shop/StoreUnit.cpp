/*
 * Builds the store's objects under the menu canvas and later connects them to each other and to
 * the player's data. AddStore creates the unit, its window, sections and buy windows, and keeps
 * references to the main components in StoreUnit's fields. Construct depends on those fields being
 * filled: it hands them, with the injected services, to the components that work together. It also
 * supplies the callback that gives a tile the buy controller for its kind of bundle. Button and
 * animation handlers hold checked references, so they do nothing once their target is gone.
 */
#include "menu/shop/StoreUnit.h"

#include "app/audio/UISound.h"
#include "core/util/KLogger.h"
#include "data/localization/LocalizedText.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "data/profile/StoreBundleData.h"
#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/cards/views/ItemBinders.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/StateEventDispatcher.h"
#include "menu/shell/WindowAnalytics.h"
#include "menu/shell/WindowAnimators.h"
#include "menu/shell/WindowRegisterUnit.h"
#include "menu/shell/home/HomeScreen.h"
#include "menu/shell/widgets/AlignedGridLayoutGroup.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "menu/shop/StoreUnitInstaller.h"
#include "menu/shop/daily_offers/CustomizationOffers.h"
#include "menu/shop/daily_offers/DailyOfferController.h"
#include "menu/shop/daily_offers/DailyOfferModule.h"
#include "menu/shop/purchase/BuyCardWindow.h"
#include "menu/shop/purchase/BuyItemViews.h"
#include "menu/shop/purchase/BuySystem.h"
#include "menu/shop/purchase/BuySystemInstaller.h"
#include "menu/shop/purchase/BuyWindow.h"
#include "menu/shop/purchase/BuyWindowInstaller.h"
#include "menu/shop/purchase/IAPSystem.h"
#include "menu/shop/purchase/LowCurrency.h"
#include "menu/shop/purchase/PurchaseBlocking.h"
#include "menu/shop/special_offers/SpecialOfferModule.h"
#include "menu/shop/special_offers/SpecialOfferPresenters.h"
#include "menu/shop/special_offers/SpecialOfferViews.h"
#include "menu/shop/store/StoreCurrencyBundleBuyView.h"
#include "menu/shop/store/StoreFactories.h"
#include "menu/shop/store/StoreItemViews.h"
#include "menu/shop/store/StoreTemplates.h"
#include "menu/shop/store/StoreTileCompanions.h"
#include "menu/shop/store/StoreTomesInfo.h"
#include "menu/shop/store/StoreWindow.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <type_traits>
#include <utility>

namespace VT::Shop {

namespace {

// Plain pointers to the components of one buy window, which the window's object owns. Item stays
// null for a window built without an item presenter.
struct BuyWindowParts {
    BuyWindowPresenter* Presenter = nullptr;
    BuyWindowModel* Model = nullptr;
    BuyWindowView* View = nullptr;
    ResultHandlerPresenter* Result = nullptr;
    IBuyItemPresenter* Item = nullptr;
};

// From 0.8 to full size in 0.2 s, opaque from the start, as the menu's dialogs.
std::shared_ptr<const Shell::WindowAnimatorParams> BuyWindowAnimation() {
    // A new object for each call, so no two buy windows share their parameters; the const return
    // type keeps the animator from changing them.
    auto params = std::make_shared<Shell::WindowAnimatorParams>();
    params->ScaleDuration = 0.2F;
    params->ScaleRange = {0.8F, 1.0F};
    params->ScaleCurve = Engine::AnimationCurve::EaseInOut(0.0F, 0.0F, 1.0F, 1.0F);
    params->FadeRange = {1.0F, 1.0F};
    return params;
}

// Builds a hidden buy window under the unit. TItem is the presenter component for the item on
// sale, or void for a window whose content is added by other code. The caller adds the parts that
// show the item, using the presenter returned here to reach the window's object.
template <class TItem> BuyWindowParts AddBuyWindow(Engine::GameObject& unit, const std::string& name) {
    Engine::GameObject& window = Engine::CreateUIChild(unit, name);
    // Scaled in by its animator; once the hide has ended the window goes and reports itself closed.
    auto* dispatcher = window.AddComponent<Shell::StateEventDispatcher>();
    auto* animator = window.AddComponent<Shell::PopupWindowAnimator>();
    animator->_window = &window.transform();
    animator->_canvasGroup = window.AddComponent<Engine::CanvasGroup>();
    animator->_params = BuyWindowAnimation();
    BuyWindowParts parts;
    parts.View = window.AddComponent<BuyWindowView>();
    // Runs when the animator leaves the hide state, not when closing starts, so the scale-out can
    // be seen to its end. The view is held through a Ref because the window may be destroyed
    // before the event comes.
    dispatcher->AddOnStateExitEvent(std::string(Shell::HideWindowState),
                                    [view = Engine::Ref<BuyWindowView>(parts.View)] {
                                        // The active check makes the handler work once per
                                        // closing: a further exit event finds the window already
                                        // inactive and does not report it closed again.
                                        if (BuyWindowView* live = view.Get(); live && live->gameObject().activeSelf()) {
                                            live->gameObject().SetActive(false);
                                            // Reported after the object is switched off, so
                                            // whoever reacts to the closing already finds the
                                            // window hidden.
                                            live->WindowClosed();
                                        }
                                    });
    parts.Model = window.AddComponent<BuyWindowModel>();
    parts.Result = window.AddComponent<ResultHandlerPresenter>();
    parts.Presenter = window.AddComponent<BuyWindowPresenter>();
    // The test is made at compile time, because the call inside cannot be instantiated with void.
    if constexpr (!std::is_void_v<TItem>) {
        parts.Item = window.AddComponent<TItem>();
    }
    AddBuyWindowButtons(window, *parts.View);
    window.SetActive(false);
    // Registered once hidden, with its view there to register.
    window.AddComponent<Shell::RegisteringWindow>()->_isPopupWindow = true;
    return parts;
}

} // namespace

// Wires the unit in order: buy system, store window, low-currency dialogs, tiles, sections, offers
// and purchase blocking. AddStore must have filled the fields first. There are two early exits,
// each of which logs an error and leaves the steps after it undone.
void StoreUnit::Construct(IPlayerClientDataAdapter& playerClientDataAdapter, IRegistryDataAdapter& registryDataAdapter,
                          Shell::IQuickBuyHintPresenter& quickBuyHintPresenter) {
    DataContainers::IStoreBundleDataContainer& catalogue = DataContainers::StoreBundleDataContainer::Instance();
    BuySystem* buySystem = _buySystem.Get();
    StoreWindowPresenter* window = _window.Get();
    // Nothing has been wired yet when this check fails, so the unit stays wholly unconnected
    // rather than partly so.
    if (!buySystem || !window || !_iapSystem.Get() || !_windowView.Get()) {
        KLogger::LogError("StoreUnit: the unit lacks its buy system or window");
        return;
    }
    // The buy system comes first, since the store window and the low-currency dialogs are both
    // handed it further down.
    buySystem->Construct(*_iapSystem, playerClientDataAdapter, catalogue);
    // Analytics are optional: without the component, purchases are still wired and just the
    // registry is not passed on.
    if (BuySystemAnalytics* analytics = _analytics.Get()) {
        analytics->SetRegistryDataAdapter(registryDataAdapter);
    }
    _currencyGenerator->Construct(registryDataAdapter, catalogue);
    _dataHandler->Construct(registryDataAdapter, catalogue);
    window->Construct(*_dataHandler, *_windowView, *buySystem, catalogue, *_dailyOffers, *_chests, *_gold, *_gems);
    _lowCurrency->Construct(playerClientDataAdapter, registryDataAdapter, *_currencyGenerator, *buySystem, *window,
                            quickBuyHintPresenter);
    // The tiles: a gem pack buys at once, gold and chests through their buy windows.
    Engine::Ref<StoreUnit> self(this);
    StoreTemplates::Services services;
    services.DataHandler = _dataHandler.Get();
    services.Catalogue = &catalogue;
    services.ProductInformer = _productInformer.Get();
    // Captured as a bare pointer, unlike the unit, so the adapter must live as long as tiles can
    // still be made.
    IPlayerClientDataAdapter* player = &playerClientDataAdapter;
    // Adds the buy controller that fits the bundle to the tile's object and returns it by its
    // interface, or null once the unit is gone. For example, a Chest bundle gets a
    // StoreChestBundleBuyController tied to _chestBuyWindow, while a Gem bundle matches no case
    // and gets the currency controller.
    services.BuyController = [self, player](Engine::GameObject& tile, StoreBundlePresenter& presenter,
                                            const std::shared_ptr<DataContainers::IStoreBundleData>& bundle) {
        StoreUnit* unit = self.Get();
        if (!unit) {
            // The cast matters: the lambda's return type is deduced, and a bare nullptr would not
            // agree with the pointer returned at the end.
            return static_cast<IStoreBuyController*>(nullptr);
        }
        StoreBuyController* controller = nullptr;
        // Ties a controller to its buy window if that window still exists. The controller is
        // returned either way, so a tile without a live window still has one and does not fall
        // through to the currency branch.
        const auto windowed = [](StoreWindowBundleBuyController& windowController,
                                 const Engine::Ref<BuyWindowPresenter>& buyWindow) {
            if (BuyWindowPresenter* live = buyWindow.Get()) {
                windowController.SetWindow(*live);
            }
            return &windowController;
        };
        switch (bundle->GetType()) {
        case DataContainers::StoreBundleType::Chest:
            controller = windowed(*tile.AddComponent<StoreChestBundleBuyController>(), unit->_chestBuyWindow);
            break;
        case DataContainers::StoreBundleType::Card:
            controller = windowed(*tile.AddComponent<StoreCardBundleBuyController>(), unit->_cardBuyWindow);
            break;
        case DataContainers::StoreBundleType::Customization:
            controller = windowed(*tile.AddComponent<StoreCustomizationBuyController>(), unit->_customizationBuyWindow);
            break;
        default:
            break;
        }
        // Reached with null for each type that has no case of its own, so a bundle type added
        // later is treated as currency until it gets a case above.
        if (!controller) {
            auto* currency = tile.AddComponent<StoreCurrencyBundleBuyController>();
            currency->_soundPlayer = tile.AddComponent<UISoundPlayer>();
            // A gem pack's buy view sounds its completion itself; gold sounds on its tile.
            if (bundle->GetType() != DataContainers::StoreBundleType::Gem) {
                currency->_purchaseSound = StoreCurrencyBundleBuyView::PurchaseCompleteSound;
            }
            // The buy window goes in as a pointer that may be null, while the buy system is passed
            // by reference and has to exist.
            currency->SetSystems(*unit->_buySystem, unit->_currencyBuyWindow.Get(), *player);
            controller = currency;
        }
        // The step common to all types. It comes after the window or the systems have been set, so
        // the controller already has them when it is constructed.
        controller->Construct(DataContainers::StoreBundleDataContainer::Instance(), presenter);
        return static_cast<IStoreBuyController*>(controller);
    };
    auto* templates = gameObject().GetComponent<StoreTemplates>();
    auto* bundles = gameObject().GetComponent<BundleFactoryContainer>();
    auto* items = gameObject().GetComponent<ItemFactoryContainer>();
    // By now the buy system, store window and low-currency dialogs are wired and stay so; a
    // failure here leaves out the tiles, sections, offers and purchase blocking.
    if (!templates || !bundles || !items) {
        KLogger::LogError("StoreUnit: the unit lacks its tile templates");
        return;
    }
    // The templates receive the factory containers before the sections below are given the same
    // bundle container. The services are moved away here and must not be read afterwards.
    templates->Install(std::move(services), *bundles, *items);
    if (auto* tomes = gameObject().GetComponent<StoreTomesInfoModel>()) {
        tomes->Construct(registryDataAdapter);
        // The argument true includes inactive objects. It is needed because AddStore leaves the
        // store window switched off, and the info button lies beneath it.
        for (auto* info : gameObject().GetComponentsInChildren<StoreTomesInfoPresenter>(true)) {
            // Presenter and view are paired by sharing one object; a presenter with no view beside
            // it is passed over.
            if (auto* view = info->gameObject().GetComponent<IStoreTomesInfoView>()) {
                info->Construct(*tomes, *view);
            }
        }
    }
    // Each section with the localization key of its title. All four must exist, as the loop uses
    // them unchecked. The order here sets just the order of wiring, not that of the objects, where
    // AddStore creates the gems before the gold.
    const std::pair<StoreSectionPresenter*, const char*> sections[] = {
        {_dailyOffers.Get(), "UI_SHOP_SECTION_TXT_DAILY_OFFERS"},
        {_chests.Get(), "UI_SHOP_SECTION_TXT_TOMES"},
        {_gold.Get(), "UI_SHOP_SECTION_TXT_GOLD"},
        {_gems.Get(), "UI_SHOP_SECTION_TXT_GEMS"}};
    for (const auto& [section, titleKey] : sections) {
        // The section's grid and input group, on the section itself, under its title.
        Engine::GameObject& object = section->gameObject();
        // A section that already has its view keeps it, so it does not get a second title, grid or
        // input group.
        if (!object.GetComponent<StoreSectionView>()) {
            Engine::GameObject& title = AddStoreSectionView(object)._title.Get()->gameObject();
            title.AddComponent<Engine::Text>();
            title.AddComponent<LocalizedText>(titleKey);
        }
        // Done after the view is in place, so the section can find it. The context presenter is
        // null for a section whose object carries none.
        section->Construct(*bundles, object.GetComponent<IStoreContextPresenter>());
    }
    DailyOffers::ConstructDailyOffers(*this, playerClientDataAdapter, registryDataAdapter, catalogue);
    // A match search blocks the special offers through their manager too.
    SpecialOffers::SpecialOfferManagerPresenter* specialOffers =
        SpecialOffers::ConstructSpecialOffers(*this, playerClientDataAdapter, registryDataAdapter, catalogue);
    // Comes last because it takes the special offers' manager, which exists only once the call
    // above has returned it.
    ConstructPurchaseBlocking(gameObject(), *_iapSystem, *window, specialOffers);
}

namespace {
constexpr Engine::Vector2 CloseButtonSize{80.0F, 80.0F};
// With the pivot at the button's centre, an 80 by 80 button at this place spans 220 to 300 across
// and 320 to 400 up, measured from its anchor.
constexpr Engine::Vector2 CloseButtonPlace{260.0F, 360.0F};
} // namespace

// Creates both buttons under the window and stores the price text and the currency icons in the
// view, so the view must exist before this is called. Presses are passed on to the view, which
// decides what they do.
void AddBuyWindowButtons(Engine::GameObject& window, BuyWindowView& view) {
    Engine::GameObject& buyObject = Engine::CreateUIChild(window, "BuyButton");
    auto* buy = buyObject.AddComponent<Engine::Button>();
    // The button reads the price, with the icon of its currency beside it.
    view._priceText = Engine::CreateUIChild(buyObject, "Price").AddComponent<Engine::Text>();
    // Makes one 48 by 48 icon under the buy button and hides it, so neither currency shows until
    // one is switched on. The returned pointer does not own the object; its parent does.
    const auto icon = [&buyObject](const char* name, const char* sprite) {
        Engine::GameObject& object = Engine::CreateUIChild(buyObject, name);
        object.AddComponent<Engine::Image>()->setSprite(Engine::Sprite::Create(sprite, {48.0F, 48.0F}));
        object.SetActive(false);
        return &object;
    };
    view._goldContainer = icon("GoldIcon", "icon_gold");
    view._gemContainer = icon("GemIcon", "icon_gem");
    // The listener belongs to the button and may outlive the view, hence the Ref and the check
    // before the call.
    buy->onClick().AddListener([target = Engine::Ref<BuyWindowView>(&view)] {
        if (BuyWindowView* live = target.Get()) {
            live->BuyButtonPressed();
        }
    });
    // In the window's top right corner, clear of the buy button in its middle, with a picture to take the taps.
    Engine::GameObject& closeObject = Engine::CreateUIChild(window, "CloseButton");
    Engine::RectOf(closeObject).setSizeDelta(CloseButtonSize);
    Engine::RectOf(closeObject).setAnchoredPosition(CloseButtonPlace);
    // The sprite is given the same size as the rectangle, so the picture is not stretched and the
    // whole of it takes taps.
    closeObject.AddComponent<Engine::Image>()->setSprite(Engine::Sprite::Create("button_close", CloseButtonSize));
    auto* close = closeObject.AddComponent<Engine::Button>();
    close->onClick().AddListener([target = Engine::Ref<BuyWindowView>(&view)] {
        if (BuyWindowView* live = target.Get()) {
            live->CloseButtonPressed();
        }
    });
}

// Turns a bare section object into a titled grid and fills the view's fields. The title object
// gets its height here but no text, so the caller adds the text through the returned view's
// _title.
StoreSectionView& AddStoreSectionView(Engine::GameObject& section) {
    auto* view = section.AddComponent<StoreSectionView>();
    view->_inputGroup = section.AddComponent<Engine::CanvasGroup>();
    // The title over the grid; the section is as tall as both.
    auto* column = section.AddComponent<Engine::VerticalLayoutGroup>();
    // The column sets its children's heights from what they prefer: the title from its layout
    // element, the grid from its rows. With forced expansion off, spare height is not shared out
    // between them.
    column->setChildControlHeight(true);
    column->setChildForceExpandHeight(false);
    column->setSpacing(SectionSpacing);
    // The section's height follows its tiles. Seven tiles at three to a line make three rows, 3 *
    // 320 + 2 * 20 = 1000 high; with the title's 80 and one gap of 20 the section is 1100 tall, if
    // it holds nothing else and has no padding.
    section.AddComponent<Engine::ContentSizeFitter>()->setVerticalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    Engine::GameObject& title = Engine::CreateUIChild(section, "Title");
    // The title object has no content of its own yet, so without this the column would have no
    // preferred height to give it.
    title.AddComponent<Engine::LayoutElement>()->setPreferredHeight(SectionTitleHeight);
    view->_title = Engine::RectOf(title);
    Engine::GameObject& items = Engine::CreateUIChild(section, "Items");
    // A short last line sits centred under the full ones, not under their left edge.
    auto* grid = items.AddComponent<AlignedGridLayoutGroup>();
    // Lines break after a fixed number of tiles, whatever the width. A full line is 3 * 240 + 2 *
    // 20 = 760 wide, so changing the column count or tile size changes the width the section
    // needs.
    grid->setConstraint(AlignedGridLayoutGroup::Constraint::FixedColumnCount);
    grid->setConstraintCount(SectionColumns);
    grid->setCellSize(TileSize);
    grid->setSpacing({SectionSpacing, SectionSpacing});
    grid->setChildAlignment(Engine::TextAnchor::UpperCenter);
    view->_grid = grid;
    view->_itemsHolder = Engine::RectOf(items);
    return *view;
}

// Builds the store window with an empty scroll list and returns its view and the list's content,
// to which the caller adds the sections. The window is still active on return; AddStore hides it
// once it is filled.
StoreWindowParts AddStoreWindow(Engine::GameObject& unit) {
    Engine::GameObject& window = Engine::CreateUIChild(unit, "StoreWindow");
    // Faded in and out by its animator; hidden once the fade out has begun.
    auto* dispatcher = window.AddComponent<Shell::StateEventDispatcher>();
    auto* group = window.AddComponent<Engine::CanvasGroup>();
    window.AddComponent<Shell::FullScreenWindowAnimator>()->_window = group;
    auto* view = window.AddComponent<StoreWindowView>();
    const Engine::Ref<StoreWindowView> viewRef(view);
    // The show state is also left when the window is closed midway through opening. The IsOpened
    // check keeps such a window from being reported as fully opened.
    dispatcher->AddOnStateExitEvent(std::string(Shell::ShowWindowState), [view = viewRef] {
        if (StoreWindowView* live = view.Get(); live && live->IsOpened()) {
            live->FullyOpenedHandler();
        }
    });
    // The opposite check: a window reopened during its fade out counts as opened by the time the
    // hide state ends, so it must not be switched off.
    dispatcher->AddOnStateExitEvent(std::string(Shell::HideWindowState), [view = viewRef] {
        if (StoreWindowView* live = view.Get(); live && !live->IsOpened()) {
            live->gameObject().SetActive(false);
        }
    });
    // The sections in one vertical list, scrolled to a section's title with its centre at the focus point.
    Engine::GameObject& scrollObject = Engine::CreateUIChild(window, "Scroll");
    auto* scroll = scrollObject.AddComponent<ScrollRectEx>();
    scroll->setHorizontal(false);
    scroll->setMovementType(Engine::ScrollRect::MovementType::Clamped);
    Engine::GameObject& viewport = Engine::CreateUIChild(scrollObject, "Viewport");
    scroll->setViewport(&Engine::RectOf(viewport));
    Engine::GameObject& content = Engine::CreateUIChild(viewport, "Content");
    Engine::RectTransform& contentRect = Engine::RectOf(content);
    // The pivot is at the middle of the top edge, so the list grows downwards as sections gain
    // tiles and its top stays where it was.
    contentRect.setPivot({0.5F, 1.0F});
    auto* column = content.AddComponent<Engine::VerticalLayoutGroup>();
    // Each section fits its own height in AddStoreSectionView. If this column controlled heights
    // too, both would set the same value.
    column->setChildControlHeight(false);
    column->setChildForceExpandHeight(false);
    content.AddComponent<Engine::ContentSizeFitter>()->setVerticalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    scroll->setContent(&contentRect);
    view->_scrollRect = scroll;
    view->_viewportRect = &Engine::RectOf(viewport);
    view->_focusPointRect = &Engine::RectOf(Engine::CreateUIChild(viewport, "FocusPoint"));
    return {view, &content};
}

// Creates the whole store and returns the unit's object. The order counts: the components come
// first, then the window and its sections, the buy windows, and the installers that copy the
// references gathered on the way. The menu's installers are reached last, when there is a complete
// store to hand them.
Engine::GameObject& AddStore(Engine::GameObject& menuCanvas) {
    // Over the whole menu, as the purchase blocker under it must be.
    Engine::GameObject& unitObject = Engine::StretchOverParent(Engine::CreateUIChild(menuCanvas, "StoreUnit"));
    auto* unit = unitObject.AddComponent<StoreUnit>();
    unit->_iapSystem = unitObject.AddComponent<IAPSystem>();
    unit->_productInformer = unitObject.AddComponent<ProductInformer>();
    unit->_buySystem = unitObject.AddComponent<BuySystem>();
    unit->_analytics = unitObject.AddComponent<BuySystemAnalytics>();
    unit->_currencyGenerator = unitObject.AddComponent<CurrencyGenerator>();
    unit->_lowCurrency = unitObject.AddComponent<LowCurrencyPresenter>();
    unit->_dataHandler = unitObject.AddComponent<StoreDataHandlerModel>();
    unit->_window = unitObject.AddComponent<StoreWindowPresenter>();
    // StoreUnit has no fields for these three, so Construct and the code below find them with
    // GetComponent. They must therefore stay on the unit's own object.
    unitObject.AddComponent<BundleFactoryContainer>();
    unitObject.AddComponent<ItemFactoryContainer>();
    unitObject.AddComponent<StoreTemplates>();
    auto* access = unitObject.AddComponent<StoreAccess>();
    access->_presenter = unit->_window;

    const StoreWindowParts store = AddStoreWindow(unitObject);
    unit->_windowView = store.View;
    Engine::GameObject& window = store.View->gameObject();
    Engine::GameObject& content = *store.Content;
    auto* close = Engine::CreateUIChild(window, "Close").AddComponent<Engine::Button>();
    // The Ref is copied into the listener, which runs long after this function's local variables
    // are gone.
    close->onClick().AddListener([presenter = unit->_window] {
        if (StoreWindowPresenter* live = presenter.Get()) {
            live->Close();
        }
    });
    // Uses the StoreTemplates component, so it has to follow the line that adds it. The returned
    // view is kept for the home screen's installer at the end.
    SpecialOffers::SpecialOfferManagerView& specialOffers =
        SpecialOffers::AddSpecialOffers(unitObject, content, *unitObject.GetComponent<StoreTemplates>());
    Engine::GameObject& dailyOffers = Engine::CreateUIChild(content, "DailyOfferSection");
    auto* theme = dailyOffers.AddComponent<StoreDailyOfferThemePresenter>();
    theme->_freeSprite = Engine::Sprite::Create("daily_offer_button_free", {200.0F, 72.0F});
    theme->_priceSprite = Engine::Sprite::Create("daily_offer_button_price", {200.0F, 72.0F});
    unit->_dailyOffers = dailyOffers.AddComponent<StoreSectionPresenter>();
    DailyOffers::DailyOfferControllerPresenter& dailyOfferController =
        DailyOffers::AddDailyOffers(unitObject, dailyOffers);
    // The customization slots, each with a controller of its own.
    Customization::AddCustomizationOffers(unitObject, content);
    Engine::GameObject& chests = Engine::CreateUIChild(content, "ChestSection");
    // Just the presenter is added here; the section's title and grid are made in Construct if the
    // object has no view by then.
    unit->_chests = chests.AddComponent<StoreSectionPresenter>();
    unitObject.AddComponent<StoreTomesInfoModel>();
    Engine::GameObject& tomesInfo = Engine::CreateUIChild(chests, "TomesInfoButton");
    Engine::GameObject& tomesLabel = Engine::CreateUIChild(tomesInfo, "Label");
    tomesLabel.AddComponent<Engine::Text>();
    tomesLabel.AddComponent<LocalizedText>("UI_SHOP_BTN_TOMES_INFO");
    // View and presenter must share this object, because Construct looks for the view on the
    // presenter's own object.
    auto* tomesView = tomesInfo.AddComponent<StoreTomesInfoView>();
    tomesInfo.AddComponent<StoreTomesInfoPresenter>();
    tomesInfo.AddComponent<Engine::Button>()->onClick().AddListener(
        [view = Engine::Ref<StoreTomesInfoView>(tomesView)] {
            if (StoreTomesInfoView* live = view.Get()) {
                live->TomesInfoButtonPressed();
            }
        });
    unit->_gems = Engine::CreateUIChild(content, "GemSection").AddComponent<StoreSectionPresenter>();
    unit->_gold = Engine::CreateUIChild(content, "GoldSection").AddComponent<StoreSectionPresenter>();
    // Hidden only after the sections are in, so they are all built under an active window.
    window.SetActive(false);
    // Registered once hidden, with its view there to register.
    Shell::AddWindowAnalytics(window);
    window.AddComponent<Shell::RegisteringWindow>();
    AddPurchaseBlocking(unitObject);

    // The buy windows are children of the unit, beside the store window and not inside it, so
    // switching the store window off does not switch them off.
    unit->_chestBuyWindow = AddBuyWindow<BuyChestPresenter>(unitObject, "ChestBuyWindow").Presenter;
    AddChestBuyParts(unit->_chestBuyWindow->gameObject());
    // The chest's picture, drawn as the store's own chest items draw theirs.
    if (auto* chestView = unit->_chestBuyWindow->GetComponent<BuyChestView>(); chestView && chestView->_chestDataView) {
        MainMenuClasses::View::BaseItemClasses::AddItemIconBinders(chestView->_chestDataView->gameObject());
    }
    unit->_currencyBuyWindow = AddBuyWindow<BuyCurrencyPresenter>(unitObject, "CurrencyBuyWindow").Presenter;
    AddCurrencyBuyParts(unit->_currencyBuyWindow->gameObject());
    const BuyWindowParts card = AddBuyWindow<BuyCardPresenter>(unitObject, "CardBuyWindow");
    AddCardBuyParts(card.Presenter->gameObject());
    unit->_cardBuyWindow = card.Presenter;
    // Its content, the item's information cell with the buy and OK buttons, comes with the customization
    // screens, which are added after the store.
    unit->_customizationBuyWindow = AddBuyWindow<void>(unitObject, "CustomizationBuyWindow").Presenter;

    // The buy windows are wired by their own installer, in the unit's container.
    auto* buyWindows = unitObject.AddComponent<BuyWindowInstaller>();
    buyWindows->_cardBuyWindowPresenter = unit->_cardBuyWindow;
    buyWindows->_currencyBuyWindowPresenter = unit->_currencyBuyWindow;
    buyWindows->_chestBuyWindowPresenter = unit->_chestBuyWindow;
    auto* buySystem = unitObject.AddComponent<BuySystemInstaller>();
    buySystem->_buySystem = unit->_buySystem;
    buySystem->_iapSystem = unit->_iapSystem;
    buySystem->_productInformer = unit->_productInformer;
    auto* storeUnit = unitObject.AddComponent<StoreUnitInstaller>();
    storeUnit->_storeWindowView = unit->_windowView;
    storeUnit->_storeDataHandlerModel = unit->_dataHandler;
    storeUnit->_dailyOfferSection = unit->_dailyOffers;
    storeUnit->_chestSection = unit->_chests;
    storeUnit->_gemSection = unit->_gems;
    storeUnit->_goldSection = unit->_gold;
    storeUnit->_lowCurrencyPresenter = unit->_lowCurrency;
    storeUnit->_storeWindowPresenter = unit->_window;
    storeUnit->_bundleFactoryContainer = unitObject.GetComponent<BundleFactoryContainer>();
    storeUnit->_itemFactoryContainer = unitObject.GetComponent<ItemFactoryContainer>();
    storeUnit->_storeTomesInfoModel = unitObject.GetComponent<StoreTomesInfoModel>();
    // Added when the three installers already have their references, so the fields are set
    // whenever the context runs them.
    auto* context = unitObject.AddComponent<Engine::UnitContext>();
    context->AddInstaller(*buySystem);
    context->AddInstaller(*storeUnit);
    context->AddInstaller(*buyWindows);

    // The home screen and the menu's other units reach the store through the shell's installers.
    if (auto* home = menuCanvas.GetComponentInChildren<Shell::HomeScreenInstaller>(true)) {
        home->SetStore(*unit);
        // One object is passed for both parameters because the daily offer controller fills both
        // roles; the special offers' view does the same below.
        home->SetDailyOffers(dailyOfferController, dailyOfferController);
        home->SetSpecialOffers(specialOffers, specialOffers);
    } else {
        KLogger::LogError("AddStore: the menu canvas has no home screen");
    }
    // A canvas without a menu installer is passed over without a message, and the store is then
    // not published to the menu.
    if (auto* menu = menuCanvas.GetComponent<Shell::MainMenuInstaller>()) {
        menu->SetStoreAccess(*unit, *access);
        // The home screen's store button, coin panel, fireworks and hints and the quests' tips reach into the
        // store from outside its unit.
        menu->Publish(*unit, [storeUnit = Engine::Ref<StoreUnitInstaller>(storeUnit),
                              buySystem = Engine::Ref<BuySystemInstaller>(buySystem)](Engine::DiContainer& c) {
            // Runs when the menu calls it with its container. The two installers are checked
            // separately, so the loss of one does not hold back the other's bindings.
            if (StoreUnitInstaller* live = storeUnit.Get()) {
                live->PublishToMenu(c);
            }
            if (BuySystemInstaller* live = buySystem.Get()) {
                live->PublishToMenu(c);
            }
        });
    }
    return unitObject;
}

} // namespace VT::Shop
